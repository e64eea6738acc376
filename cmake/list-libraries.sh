#!/bin/sh
# list-libraries.sh <module> <list>: writes the shared libraries <module> brings, one a line
# by the name the dynamic loader knows it by, each after the libraries it needs, for
# shell::preloadLibraries. Where ldd shows the loader finds them, objdump what each needs.
set -e
ldd "$1" | awk -v module="$1" '
  $2 == "=>" && $3 ~ /^\// { path[$1] = $3 }
  function needed(file, list,   command, line, n) {
    command = "objdump -p \"" file "\""
    n = 0
    while ((command | getline line) > 0)
      if (split(line, word, " ") == 2 && word[1] == "NEEDED") list[++n] = word[2]
    close(command)
    return n
  }
  function visit(name,   deps, n, i) {
    if (name in seen || !(name in path)) return
    seen[name] = 1
    n = needed(path[name], deps)
    for (i = 1; i <= n; i++) visit(deps[i])
    print name
  }
  END {
    n = needed(module, top)
    for (i = 1; i <= n; i++) visit(top[i])
  }' >"$2.tmp"
mv "$2.tmp" "$2"
