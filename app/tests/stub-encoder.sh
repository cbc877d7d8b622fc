#!/bin/sh
# Stands in for the encoder in the console tests.
#   stub-encoder.sh OUT READY [ignore]
# Writes "started" to OUT, then tells READY (a named pipe) that it listens. On an interrupt it
# finishes OUT as an encoder writes its trailer; with "ignore" it is deaf to interrupts.
out=$1
ready=$2
if [ "$3" = ignore ]; then
  trap '' INT
else
  trap 'echo trailer >> "$out"; exit 255' INT
fi
echo started > "$out"
echo ready > "$ready"
while :; do
  sleep 0.05 &
  wait $!
done
