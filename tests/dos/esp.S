/* ESP.COM: prints "ESP " and the upper half of ESP as it started, in four
 * hexadecimal digits, and a line end: what the parent that ran it left
 * there, since DOS sets only SP for the program it starts. */
	.code16
	.text
	.globl _start
_start:
	movl %esp, %eax
	shrl $16, %eax
	movw $digits + 4, %di
	movw $4, %cx
next_digit:
	movw %ax, %bx
	andw $15, %bx
	movb hex(%bx), %dl
	decw %di
	movb %dl, (%di)
	shrw $4, %ax
	loop next_digit
	movw $0x4000, %ax
	movw $1, %bx
	movw $line_end - line, %cx
	movw $line, %dx
	int $0x21
	movw $0x4c00, %ax
	int $0x21

hex:
	.ascii "0123456789ABCDEF"
line:
	.ascii "ESP "
digits:
	.ascii "0000\r\n"
line_end:
