/* PARENT.COM LIMIT PROGRAM [TAIL]: runs the DOS program PROGRAM (a full
 * name, D:\TOLVANER.EXE) with the command tail TAIL, as a parent that is
 * less tidy than COMMAND.COM, and ends with the program's status (200 when
 * it could not be run at all):
 *
 * - it leaves the upper half of ESP set when it starts the program, as an
 *   earlier 32-bit program may leave it on a real PC, where DOSBox's own
 *   start always has it clear;
 * - while the program runs, its reads of any file that it opened itself
 *   (a handle of 5 or more) hand out the first LIMIT bytes and then fail,
 *   with the carry flag set and error 1Eh (read fault), as a floppy with
 *   a bad sector does. A LIMIT of - lets every read through.
 *
 * Every register but AX and the flags is kept whole, all 32 bits, across
 * the calls it takes over, as DOS keeps them. */
	.code16
	.text
	.globl _start
_start:
	/* A .COM program owns all the memory there is; it keeps its image
	 * and its stack and gives back the rest, for the program to run in. */
	movw $stack_top, %sp
	movw $stack_top + 15, %bx
	shrw $4, %bx
	movb $0x4a, %ah
	int $0x21
	jc cannot_run

	/* The command tail: its length at 80h, the text from 81h. */
	movw $0x81, %si
	movzbw 0x80, %cx
	addw %si, %cx
	movw %cx, tail_end
	call skip_blanks
	xorl %eax, %eax
	cmpb $'-', (%si)
	jne read_limit
	incw %si
	jmp limit_read
read_limit:
	movb $1, failing
next_digit:
	cmpw tail_end, %si
	jae limit_read
	movzbl (%si), %edx
	subb $'0', %dl
	cmpb $9, %dl
	ja limit_read
	imull $10, %eax
	addl %edx, %eax
	incw %si
	jmp next_digit
limit_read:
	movl %eax, left

	/* The program's name, ended by a zero byte, where DOS wants it. */
	call skip_blanks
	movw $program_name, %di
copy_name:
	cmpw tail_end, %si
	jae name_copied
	movb (%si), %al
	cmpb $' ', %al
	je name_copied
	cmpb $'\r', %al
	je name_copied
	movb %al, (%di)
	incw %si
	incw %di
	jmp copy_name
name_copied:
	movb $0, (%di)

	/* What is left of the tail, its leading blank kept, is the program's. */
	movw $child_tail + 1, %di
	xorb %cl, %cl
copy_tail:
	cmpw tail_end, %si
	jae tail_copied
	movb (%si), %al
	movb %al, (%di)
	incw %si
	incw %di
	incb %cl
	jmp copy_tail
tail_copied:
	movb $'\r', (%di)
	movb %cl, child_tail

	movw %cs, %ax
	movw %ax, exec_block + 4
	movw %ax, exec_block + 8
	movw %ax, exec_block + 12

	/* Take over int 21h. */
	movw $0x3521, %ax
	int $0x21
	movw %bx, old_vector
	movw %es, old_vector + 2
	movw $0x2521, %ax
	movw $take_call, %dx
	int $0x21

	/* Run the program with ESP's upper half set. */
	movw %cs, %ax
	movw %ax, %es
	movw $exec_block, %bx
	movw $program_name, %dx
	movl %esp, %eax
	andl $0x0000ffff, %eax
	orl $0x12340000, %eax
	movl %eax, %esp
	movw $0x4b00, %ax
	int $0x21
	/* Nothing but CS is sure to survive the program. */
	movw %cs, %cx
	cli
	movw %cx, %ss
	movw $stack_top, %sp
	sti
	movw %cx, %ds
	movw %cx, %es
	setc %bl

	pushw %ds
	movw $0x2521, %ax
	movw old_vector, %dx
	movw old_vector + 2, %ds
	int $0x21
	popw %ds

	testb %bl, %bl
	jnz cannot_run
	movb $0x4d, %ah
	int $0x21
	movb $0x4c, %ah
	int $0x21

cannot_run:
	movw $0x4cc8, %ax
	int $0x21

/* Moves SI past the blanks of the command tail. */
skip_blanks:
	cmpw tail_end, %si
	jae skipped
	cmpb $' ', (%si)
	je blank
	cmpb $'\t', (%si)
	jne skipped
blank:
	incw %si
	jmp skip_blanks
skipped:
	ret

/* The new int 21h: a read of the program's own file (AH 3Fh, BX 5 or
 * more) hands out what is left of LIMIT and then fails; every other call
 * goes on to DOS as it came. */
take_call:
	cmpb $0x3f, %ah
	jne to_dos
	cmpw $5, %bx
	jb to_dos
	cmpb $0, %cs:failing
	je to_dos
	pushl %ecx
	pushl %esi
	movl %cs:left, %esi
	testl %esi, %esi
	jz read_fails
	/* Never more than is left: the count is 16 bits, so when what is left
	 * is less than it, it fits in CX too. */
	movzwl %cx, %ecx
	cmpl %esi, %ecx
	jbe count_fits
	movl %esi, %ecx
count_fits:
	pushfw
	lcallw *%cs:old_vector
	jc read_failed_anyway
	movzwl %ax, %esi
	subl %esi, %cs:left
	popl %esi
	popl %ecx
	clc
	sti
	lretw $2
read_fails:
	movw $0x1e, %ax
read_failed_anyway:
	popl %esi
	popl %ecx
	stc
	sti
	lretw $2
to_dos:
	ljmpw *%cs:old_vector

	/* The data, in the one section that a .COM file has. */
failing:
	.byte 0
	.balign 4
left:
	.long 0
old_vector:
	.word 0, 0
tail_end:
	.word 0
/* The environment (0: a copy of this program's), the command tail and the
 * two FCBs, each as offset and segment; the segments are set at the start. */
exec_block:
	.word 0
	.word child_tail, 0
	.word 0x5c, 0
	.word 0x6c, 0
child_tail:
	.space 128
program_name:
	.space 128
	.balign 16
	.space 512
stack_top:
