# the Linux program for arm64 (unsigned char) and s390x (big-endian), under qemu-user
need main arm64 s390x
(cd examples && qemu-aarch64-static "$ci/arm64/tolvaner" run3) | cmp - <("$ci/main/tolvaner" examples/run3)
(cd examples && qemu-s390x-static "$ci/s390x/tolvaner" run3) | cmp - <("$ci/main/tolvaner" examples/run3)
say "arm64 and s390x print the sample's report as the x86-64 build does"
# The same reports would come from the general reader alone; these show
# that the recorder's lines are still decoded in place there.
qemu-aarch64-static "$ci/arm64/tests/cross/takes_recorder_lines"
qemu-s390x-static "$ci/s390x/tests/cross/takes_recorder_lines"
say "both decode the recorder's lines in place"
