/* TOLVANER.EXE: a 32-byte MZ header, then an image that DOS loads at
 * offset 0x100 of the program's segment, as it loads a .COM file. The
 * header has no relocations; its CS and SS of FFF0 point back from the load
 * segment to the program segment prefix, 0x100 bytes before the image, so
 * CS:IP is PSP:0100 and SS:SP is PSP:FFFE, the top of the same segment.
 * The memory it asks for beyond the image makes the segment whole. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)

SECTIONS
{
	.header 0 : AT(0) {
		SHORT(0x5a4d)                           /* "MZ" */
		SHORT(file_size % 512)                  /* bytes in the last page */
		SHORT((file_size + 511) / 512)          /* pages in the file */
		SHORT(0)                                /* relocations */
		SHORT(2)                                /* header paragraphs */
		SHORT(extra_paragraphs)                 /* memory beyond the image, least */
		SHORT(extra_paragraphs)                 /* and most */
		SHORT(0xfff0)                           /* SS */
		SHORT(0xfffe)                           /* SP */
		SHORT(0)                                /* checksum */
		SHORT(0x0100)                           /* IP */
		SHORT(0xfff0)                           /* CS */
		SHORT(0x1c)                             /* relocation table */
		SHORT(0)                                /* overlay */
		LONG(0)
	}
	.text 0x100 : AT(0x20) {
		*(.startup)
		*(.text .text.*)
	}
	.rodata : { *(.rodata .rodata.*) }
	.data : { *(.data .data.*) }
	image_end = .;
	.bss (NOLOAD) : {
		bss_start = .;
		*(.bss .bss.*)
		*(COMMON)
		bss_end = .;
	}
	/DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.init_array*) *(.fini_array*) }
}

file_size = 0x20 + (image_end - 0x100);
/* The segment's 4096 paragraphs, less the prefix and the image's. */
extra_paragraphs = 0x1000 - 0x10 - (image_end - 0x100 + 15) / 16;
ASSERT(bss_end <= 0xf000, "the .bss leaves no room for the stack")
