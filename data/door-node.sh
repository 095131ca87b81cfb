#!/bin/sh
# A test door server's start script: socat or inetd runs it for each connection, with the
# socket as standard input and output; it takes the lowest free node and starts the door.
#   door-node.sh GAME_DIRECTORY [NODES]     (NODES: how many, 32 when not given)
# A node is busy while its door runs. Its lock is the door's own, node<N>.lock in the run
# directory (VISTRELS_RUN_DIR, else run in GAME_DIRECTORY): the script takes it and the door
# inherits it, so a node comes free the moment its door ends, however it ends, and a door
# started on the node by other means finds it busy. Each call gets a copy of
# test-caller.sys (beside this script) as the node's DOOR.SYS.
game=${1:?usage: door-node.sh GAME_DIRECTORY [NODES]}
nodes=${2:-32}
caller=$(cd "$(dirname "$0")" && pwd)/test-caller.sys
cd "$game" || exit 1
run=${VISTRELS_RUN_DIR:-run}
mkdir -p nodes || exit 1
[ -d "$run" ] || mkdir -m 700 "$run" || exit 1
node=1
while [ "$node" -le "$nodes" ]; do
  exec 9>>"$run/node$node.lock"
  if flock -n 9; then
    drop_file=$PWD/nodes/node$node/DOOR.SYS
    mkdir -p "nodes/node$node" || exit 1
    # DOOR.SYS line 4 is the node number.
    sed "4s/^[0-9]*/$node/" "$caller" >"$drop_file" || exit 1
    exec vistrels door.cfg /FD --charset=auto --node="$node" --drop-file="$drop_file"
  fi
  node=$((node + 1))
done
exec 9>&-
printf 'All %s nodes are busy: call again later.\r\n' "$nodes"
echo "door-node.sh: all $nodes nodes are busy" >&2
exit 1
