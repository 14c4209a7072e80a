// TOLVANER.EXE starts here. DOS loads the image at offset 0x100 of one
// segment that CS, DS, ES and SS all point at, as for a .COM file, with the
// stack at its top; the start-up code refuses a processor older than a 386,
// clears what real mode leaves undefined and the .bss, splits the command
// tail into arguments, runs main and ends the program with its status.
#include <cstdint>
#include <cstring>

#include "port.h"

extern "C" char bss_start[], bss_end[];

// The command tail: a count at offset 0x80 of the program segment prefix,
// then at most 126 characters from offset 0x81, ended by a CR.
static char tail[128];

extern "C" [[noreturn]] void start_program()
{
	memset(bss_start, 0, static_cast<size_t>(bss_end - bss_start));
	const volatile unsigned char *psp_tail = reinterpret_cast<const volatile unsigned char *>(0x80);
	int length = psp_tail[0] < 127 ? psp_tail[0] : 126;
	for (int i = 0; i < length; i++)
		tail[i] = static_cast<char>(psp_tail[1 + i]);

	for (char *p = tail; *p != '\0' && *p != '\r';) {
		if (*p == ' ' || *p == '\t') {
			*p++ = '\0';
			continue;
		}
		add_argument(p);
		while (*p != '\0' && *p != '\r' && *p != ' ' && *p != '\t')
			p++;
		if (*p == '\r')
			*p = '\0';
	}
	run_main();
}

// The program uses 386 instructions, which an 8086 or a 286 would run as
// garbage or hang on, so the start-up first tells the processor apart with
// 8086 instructions alone, by the bits 12 to 15 of FLAGS: an 8086 or 80186
// keeps them all set, a 286 in real mode keeps them all clear, a 386 lets
// them be changed. On anything older than a 386 the program ends at once
// with status 255, as for every other failure.
//
// clang's 16-bit code keeps 32-bit stack addresses in ESP, whose upper half
// real mode leaves undefined: it is cleared before the first call.
asm(".section .startup, \"ax\"\n"
    ".globl _start\n"
    "_start:\n"
    "\tpushf\n"
    "\tpopw %cx\n"
    "\tmovw %cx, %ax\n"
    "\tandw $0x0fff, %ax\n"
    "\tpushw %ax\n"
    "\tpopf\n"
    "\tpushf\n"
    "\tpopw %ax\n"
    "\tandw $0xf000, %ax\n"
    "\tcmpw $0xf000, %ax\n"
    "\tje before_386\n"
    "\tmovw %cx, %ax\n"
    "\torw $0xf000, %ax\n"
    "\tpushw %ax\n"
    "\tpopf\n"
    "\tpushf\n"
    "\tpopw %ax\n"
    "\ttestw $0xf000, %ax\n"
    "\tjz before_386\n"
    "\tpushw %cx\n"
    "\tpopf\n"
    "\tmovzwl %sp, %esp\n"
    "\tcld\n"
    "\tcalll start_program\n"
    "before_386:\n"
    "\tmovw $0x4cff, %ax\n"
    "\tint $0x21\n");
