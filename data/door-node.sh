#!/bin/sh
# A test door server's start script: socat or inetd runs it for each connection, with the
# socket as standard input and output; it takes the lowest free node and starts the door.
#   door-node.sh GAME_DIRECTORY [NODES]     (NODES: how many, 32 when not given)
# A node is busy while its door runs: the door inherits the lock on GAME_DIRECTORY/nodes/
# node<N>.lock, so a node comes free the moment its door ends, however it ends. Each call
# gets a copy of test-caller.sys (beside this script) as the node's DOOR.SYS.
game=${1:?usage: door-node.sh GAME_DIRECTORY [NODES]}
nodes=${2:-32}
caller=$(dirname "$0")/test-caller.sys
mkdir -p "$game/nodes" || exit 1
node=1
while [ "$node" -le "$nodes" ]; do
  exec 9>"$game/nodes/node$node.lock"
  if flock -n 9; then
    drop_file=$game/nodes/node$node/DOOR.SYS
    mkdir -p "$game/nodes/node$node" || exit 1
    # DOOR.SYS line 4 is the node number.
    sed "4s/^[0-9]*/$node/" "$caller" >"$drop_file" || exit 1
    cd "$game" || exit 1
    exec vistrels door.cfg /FD --charset=auto --node="$node" --drop-file="$drop_file"
  fi
  node=$((node + 1))
done
exec 9>&-
printf 'All %s nodes are busy: call again later.\r\n' "$nodes"
echo "door-node.sh: all $nodes nodes are busy" >&2
exit 1
