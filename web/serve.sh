#!/usr/bin/env bash
# Builds the browser version and serves it on localhost: ./web/serve.sh [port]
# The build shows its progress; the server then prints the address to open.
set -euo pipefail
web=$(cd "$(dirname "$0")" && pwd)
build=${VESK_WEB_BUILD:-$(dirname "$web")/build-web}
"$web/build.sh" --site
exec node "$web/serve.mjs" "$build/site" "${1:-8080}"
