# Run by CPack once it has written the package: CPack gives the three
# members of the .deb's ar archive the modes of the files it wrote them
# from, which follow the umask of whoever built it. Each member's header
# is rewritten to mode 644, as dpkg-deb writes it.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
	execute_process(COMMAND perl -e [=[
		open(my $deb, '+<:raw', $ARGV[0]) or die "$ARGV[0]: $!\n";
		my ($magic, $header, $at) = ('', '', 8);
		read($deb, $magic, 8) == 8 && $magic eq "!<arch>\n" or die "$ARGV[0]: not an ar archive\n";
		# A member's 60-byte header holds its mode at 40 and its size at 48.
		while (seek($deb, $at, 0) && read($deb, $header, 60) == 60) {
			my $size = substr($header, 48, 10) + 0;
			seek($deb, $at + 40, 0) && print $deb "100644  " or die "$ARGV[0]: $!\n";
			$at += 60 + $size + $size % 2;
		}
		close($deb) or die "$ARGV[0]: $!\n";
	]=] ${package} RESULT_VARIABLE failed)
	if(failed)
		message(FATAL_ERROR "could not set the modes in ${package}")
	endif()
endforeach()
