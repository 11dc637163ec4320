#!/usr/bin/env bash
# cmake --install BUILD into a fresh prefix places every file a desktop, a
# software centre and man need, and those files pass their validators.
#   packaging_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
failed=0
for f in bin/zolmar-demo bin/zolmar-headless \
    share/applications/example.zolmar.Demo.desktop \
    share/metainfo/example.zolmar.Demo.metainfo.xml \
    share/mime/packages/zolmar-demo-mime.xml \
    share/icons/hicolor/scalable/apps/zolmar-demo.svg \
    share/icons/hicolor/48x48/apps/zolmar-demo.png \
    share/icons/hicolor/256x256/apps/zolmar-demo.png \
    share/man/man1/zolmar-demo.1 share/man/man1/zolmar-headless.1 \
    share/zolmar-demo/demo-memory.img \
    share/doc/zolmar/LICENSE share/doc/zolmar/CHANGELOG.md; do
  [ -s "$prefix/$f" ] || { echo "FAIL: not installed: $f"; failed=1; }
done
desktop-file-validate "$prefix/share/applications/example.zolmar.Demo.desktop" || failed=1
# The project's site is not reachable from a test machine: no net.
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/example.zolmar.Demo.metainfo.xml" >/dev/null ||
  { appstreamcli validate --no-net "$prefix/share/metainfo/example.zolmar.Demo.metainfo.xml"; failed=1; }
# The MIME types as shared-mime-info compiles them: the image by its magic
# (.img is a disk image's too), the movie by the recorder's file name.
update-mime-database "$prefix/share/mime"
grep -q "ZOLMARMI" "$prefix/share/mime/magic" || { echo "FAIL: no magic for the memory image"; failed=1; }
grep -q "application/x-zolmar-movie:\*ZOLMARmv.dat:cs" "$prefix/share/mime/globs2" ||
  { echo "FAIL: no glob for the movie"; failed=1; }
# The appstream catalogue of the installed tree is not empty.
out=$(mktemp -d)
appstreamcli compose --no-net --prefix=/ --result-root="$out" --origin=zolmar "$prefix" >/dev/null 2>&1 ||
  { echo "FAIL: appstreamcli compose failed"; failed=1; }
if ! zcat "$out"/share/swcatalog/xml/zolmar.xml.gz 2>/dev/null | grep -q "<id>example.zolmar.Demo</id>"; then
  echo "FAIL: appstreamcli compose wrote no entry for example.zolmar.Demo"
  failed=1
fi
rm -rf "$out"
exit $failed
