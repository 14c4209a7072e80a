// The one way the DOS runtime calls DOS: int 21h with AX, BX, CX and DX
// set. DOS reports a failure by setting the carry flag, with an error code
// in AX; the call then returns false, whatever AX holds.
#ifndef TOLVANER_DOS_H
#define TOLVANER_DOS_H

#include <cstdint>

inline bool dos_call(uint16_t &ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
	uint8_t failed;
	asm volatile("int $0x21\n\tsetc %1" : "+a"(ax), "=qm"(failed) : "b"(bx), "c"(cx), "d"(dx) : "cc", "memory");
	return failed == 0;
}

// A near pointer: code, data and stack share one segment, so an address is
// its offset in that segment.
inline uint16_t offset_of(const void *pointer)
{
	return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer));
}

#endif
