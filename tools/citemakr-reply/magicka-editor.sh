#!/bin/sh
# Magicka's "External Editor cmd": Magicka runs this script with the node
# number and the caller's socket as its only arguments, in the directory
# the BBS was started in. Set BBS to that directory and the editor at the
# end; add citemakr options (such as --charset=utf-8) before MSGTMP.
BBS=/home/bbs/magicka

node=$1
case $node in
  '' | *[!0-9]*) echo "magicka-editor.sh: no node number" >&2; exit 1 ;;
esac
cd "$BBS/node$node" || exit 1
exec citemakr-reply --host=magicka \
  --log="$BBS/logs/citemakr.log" --wrapper-log="$BBS/logs/citemakr-reply.log" \
  MSGTMP MSGTMP -- /usr/bin/nano
