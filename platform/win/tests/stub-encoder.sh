#!/bin/sh
# Stands in for the encoder: records how it was started, writes progress lines, and on an
# interrupt finishes its output as an encoder writes its trailer.
#   stub-encoder.sh MODE OUT [ARG...]   MODE: run, ignore (deaf to interrupts and to a
#   closed output) or exit:CODE
mode=$1
out=$2
shift 2
echo $$ > "$out.pid"
printf '%s\n' "$PWD" "${KX_STUB_MARK:-}" > "$out.env"
: > "$out.args"
for arg in "$@"; do printf '%s\n' "$arg" >> "$out.args"; done
case $mode in
  exit:*) exit "${mode#exit:}" ;;
  ignore) trap '' INT PIPE ;;
  *) trap 'echo trailer >> "$out"; exit 255' INT ;;
esac
echo started > "$out"
n=0
while :; do
  n=$((n + 1))
  printf 'frame=%d\r' "$n"
  sleep 0.05 &
  wait $!
done
