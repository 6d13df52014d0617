#!/usr/bin/env bash
# Builds the browser version and runs its tests: the key table, the server, the
# site's build folders, the SCORM packages' manifests (xmllint), and the end-to-end tests in headless
# Chromium (Debian's chromium on PATH), also in a learning system, the files side
# by side; screenshots and screen dumps go to build-web/e2e.
set -euo pipefail
web=$(cd "$(dirname "$0")" && pwd)
build=${VESK_WEB_BUILD:-$(dirname "$web")/build-web}
"$web/build.sh"
export VESK_WEB_SITE="$build/site"
export VESK_SCREEN_RASTER="$build/native/screen_raster"
export VESK_NATIVE_WALK="$build/native/native_walk"
export VESK_WEB_ARTIFACTS="$build/e2e"
export VESK_SCORM_PACKAGES="$build/scorm"
export NODE_PATH="$web/node_modules"
node --test "$web/test/keys.test.mjs" "$web/test/screen_text.test.mjs" "$web/test/serve.test.mjs" "$web/test/finish_site.test.mjs" "$web/test/scorm.test.mjs" \
  "$web/test/scorm_packages.test.mjs" "$web/test/e2e.mjs" "$web/test/e2e_access.mjs" "$web/test/scorm.mjs"
