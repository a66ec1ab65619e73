#!/usr/bin/env python3
"""Packs the browser page.

    web/pack.py resources SRC OUT [--leave-out PATH ...] [--subset-font PATH ...] [--refuse SUFFIX ...]
        SRC (the resources folder) as one file OUT: a little-endian 32-bit length, a JSON index
        {"files": [[path, offset, size], ...]} of that length, then the files' bytes. Every entry must be a
        regular file inside SRC: a symlink that leaves it, a FIFO or a device stops the packing. A font
        named by --subset-font keeps only the characters the game's text uses (pyftsubset, from Debian's
        fonttools): most of a font's download is scripts the game never writes. A file ending in a
        --refuse suffix stops the packing: a build that cannot read that kind must not ship one.

    web/pack.py release BUILD OUT [--ad-settings FILE] [--zip FILE] [--stamp TEXT]
        The release page from a browser build folder BUILD (index.html, page/*.js, dustopolis.js,
        dustopolis.wasm, resources.data): the game's files with a content hash in their names, the page
        scripts inlined into index.html, the web app manifest and icons, the service worker with the
        version's file list, each file also precompressed (Brotli and gzip), and a zip of OUT. The levels
        of the default level bundle leave the resources for packs of their own (levelNN.<hash>.data), so
        that a start downloads only the levels it plays first. The ad
        settings file may name the ad placement publisher ("webPublisherId") and ask for test ads
        ("webAdTest": "on"). --stamp changes the version
        without changing the game (tests of the update path). Prints the download figure: what a first
        visit fetches, Brotli-compressed.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


class PackError(Exception):
    pass


def inside(path, root):
    return path == root or path.startswith(root + os.sep)


def resource_files(src, leave_out=()):
    """(relative path, absolute path) of every file under src, sorted; refuses what is not a regular file
    inside src."""
    root = os.path.realpath(src)
    if not os.path.isdir(root):
        raise PackError(f"{src}: not a folder")
    skipped = {p.strip("/") for p in leave_out}
    found = []
    for folder, dirs, files in os.walk(root, followlinks=False):
        # A link to a folder is listed with the folders: check it like a file, never walk into it.
        for name in sorted(dirs):
            full = os.path.join(folder, name)
            if os.path.islink(full):
                raise PackError(f"{full}: a link to a folder is not packed (it points to {os.readlink(full)})")
        dirs.sort()
        for name in sorted(files):
            full = os.path.join(folder, name)
            rel = os.path.relpath(full, root).replace(os.sep, "/")
            if rel in skipped:
                continue
            real = os.path.realpath(full)
            if not inside(real, root):
                raise PackError(f"{full}: the link leaves {src} (it points to {os.readlink(full)})")
            mode = os.stat(real).st_mode
            if not stat.S_ISREG(mode):
                raise PackError(f"{full}: not a regular file")
            found.append((rel, real))
    return found


# Latin with its accents, general punctuation, the euro, arrows and the minus: every text the game draws.
FONT_CHARACTERS = "U+0020-007E,U+00A0-017F,U+2010-2044,U+20AC,U+2122,U+2190-2193,U+2212"


def subset_font(real, out):
    try:
        subprocess.run(["pyftsubset", real, f"--unicodes={FONT_CHARACTERS}", "--layout-features=kern",
                        "--no-hinting", f"--output-file={out}"], check=True, capture_output=True)
    except FileNotFoundError:
        raise PackError("pyftsubset is missing (Debian package fonttools; scripts/bootstrap web installs it)")
    except subprocess.CalledProcessError as e:
        raise PackError(f"{real}: pyftsubset failed: {e.stderr.decode(errors='replace').strip()}")
    with open(out, "rb") as f:
        return f.read()


def pack_resources(src, out, leave_out=(), fonts=(), refuse=()):
    files = resource_files(src, leave_out)
    for rel, _ in files:
        if refuse and rel.endswith(tuple(refuse)):
            raise PackError(f"{os.path.join(src, rel)}: this build cannot read it (leave it out, or build with "
                            "DUSTOPOLIS_MODEL_FILES)")
    fonts = {p.strip("/") for p in fonts}
    packed = []
    for rel, real in files:
        if rel in fonts:
            data = subset_font(real, f"{out}.{os.getpid()}.font")
            os.remove(f"{out}.{os.getpid()}.font")
            fonts.discard(rel)
        else:
            with open(real, "rb") as f:
                data = f.read()
        packed.append((rel, data))
    if fonts:
        raise PackError(f"{src}: no font {', '.join(sorted(fonts))} to subset")
    write_atomic(out, join_pack(packed))
    return len(files), sum(len(d) for _, d in packed)


def read_pack(data, name):
    """(path, bytes) of every file in a pack made by pack_resources, in its order."""
    try:
        (length,) = struct.unpack_from("<I", data, 0)
        index = json.loads(data[4:4 + length])["files"]
        base = 4 + length
        files = [(path, data[base + offset:base + offset + size]) for path, offset, size in index]
    except (struct.error, ValueError, KeyError, TypeError) as e:
        raise PackError(f"{name}: not a resource pack ({type(e).__name__})")
    if any(len(b) != size for (_, b), (_, _, size) in zip(files, index)):
        raise PackError(f"{name}: a file runs past the end of the pack")
    return files


def join_pack(files):
    index, offset = [], 0
    for path, data in files:
        index.append([path, offset, len(data)])
        offset += len(data)
    head = json.dumps({"files": index}, separators=(",", ":")).encode()
    return struct.pack("<I", len(head)) + head + b"".join(data for _, data in files)


LEVEL_BUNDLE = "LevelBundles/Default.asset.json"


def split_levels(files, name):
    """The pack without its level templates, and one pack per level in play order (each holding its
    template), from the default level bundle; no split when the pack holds no such bundle."""
    by_path = dict(files)
    if LEVEL_BUNDLE not in by_path:
        return files, []
    try:
        bundle = json.loads(by_path[LEVEL_BUNDLE])
        paths = [entry["template"] + ".template.json" for entry in bundle["Levels"]]
    except (ValueError, KeyError, TypeError) as e:
        raise PackError(f"{name}: {LEVEL_BUNDLE}: cannot read the level list ({type(e).__name__})")
    missing = [p for p in paths if p not in by_path]
    if missing:
        raise PackError(f"{name}: {LEVEL_BUNDLE} names levels the pack does not hold: {', '.join(missing)}")
    levels = [[(p, by_path[p])] for p in paths]
    taken = set(paths)
    return [(p, d) for p, d in files if p not in taken], levels


def write_atomic(path, data):
    tmp = f"{path}.{os.getpid()}.tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def content_hash(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(name, data):
    base, ext = os.path.splitext(name)
    return f"{base}.{content_hash(data)}{ext}"


def brotli(data):
    return subprocess.run(["brotli", "-c", "-q", "11", "-w", "24", "-"], input=data, check=True,
                          stdout=subprocess.PIPE).stdout


def ad_settings(settings):
    """The page's ad settings from the ad settings file: the publisher id (never printed) and whether
    the ad network should serve test ads ("webAdTest": "on"); {} without a publisher."""
    if not settings:
        return {}
    try:
        with open(settings, encoding="utf-8") as f:
            values = json.load(f)
        publisher, test = values.get("webPublisherId", ""), values.get("webAdTest", "")
    except (OSError, ValueError, AttributeError) as e:
        raise PackError(f"{settings}: cannot read the ad settings ({type(e).__name__})")
    if not isinstance(publisher, str) or not re.fullmatch(r"[A-Za-z0-9._-]*", publisher):
        raise PackError(f"{settings}: /webPublisherId: only letters, digits, '.', '_' and '-' are allowed")
    if test not in ("", "on", "off"):
        raise PackError(f"{settings}: /webAdTest: expected \"on\" or \"off\"")
    if not publisher:
        return {}
    return {"publisher": publisher, **({"test": True} if test == "on" else {})}


def inline_scripts(html, build):
    """Each <script src="page/NAME.js"></script> becomes the script itself: one request fewer each."""
    def repl(m):
        path = os.path.join(build, m.group(1))
        with open(path, encoding="utf-8") as f:
            code = f.read()
        if "</script" in code:
            raise PackError(f"{path}: contains '</script', which would end the inlined script")
        return f"<script>\n{code}</script>"
    return re.sub(r'<script src="(page/[A-Za-z0-9_-]+\.js)"></script>', repl, html)


def pack_release(build, out, settings="", zip_path="", stamp=""):
    def read(name):
        with open(os.path.join(build, name), "rb") as f:
            return f.read()

    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "icons"))
    written = {}  # name in out -> bytes

    game = {}
    core, level_packs = split_levels(read_pack(read("resources.data"), f"{build}/resources.data"),
                                     f"{build}/resources.data")
    for role, name, data in (("game", "dustopolis.js", read("dustopolis.js")),
                             ("wasm", "dustopolis.wasm", read("dustopolis.wasm")),
                             ("data", "resources.data", join_pack(core))):
        game[role] = (hashed_name(name, data), len(data))
        written[game[role][0]] = data
    levels = []
    for number, files in enumerate(level_packs, 1):
        data = join_pack(files)
        name = hashed_name(f"level{number:02d}.data", data)
        written[name] = data
        levels.append({"data": name, "size": len(data), "files": [p for p, _ in files]})

    manifest = json.loads(open(os.path.join(HERE, "manifest.json"), encoding="utf-8").read())
    for icon in manifest["icons"]:
        with open(os.path.join(HERE, icon["src"]), "rb") as f:
            data = f.read()
        icon["src"] = "icons/" + hashed_name(os.path.basename(icon["src"]), data)
        written[icon["src"]] = data
    manifest_data = (json.dumps(manifest, indent=2) + "\n").encode()
    manifest_name = hashed_name("manifest.webmanifest", manifest_data)
    written[manifest_name] = manifest_data
    apple_icon = next(i["src"] for i in manifest["icons"] if i["sizes"] == "192x192" and "purpose" not in i)

    html = inline_scripts(read("index.html").decode("utf-8"), build)
    ads = ad_settings(settings)
    # The version follows every file a visit uses: the hashed names stand for their contents.
    version = hashlib.sha256("\n".join(sorted(written) + [html, json.dumps(ads), stamp]).encode()).hexdigest()[:16]
    table = {
        "version": version,
        "game": game["game"][0], "wasm": game["wasm"][0], "data": game["data"][0],
        "sizes": {role: size for role, (_, size) in game.items()},
        "serviceWorker": "sw.js",
    }
    if levels:
        table["levels"] = levels
    if ads:
        table["ads"] = ads
    html, n = re.subn(r'(<script id="files" type="application/json">)[^<]*(</script>)',
                      lambda m: m.group(1) + json.dumps(table, separators=(",", ":")) + m.group(2), html)
    if n != 1:
        raise PackError(f"{build}/index.html: no file table (<script id=\"files\" ...>)")
    head = (f'<link rel="manifest" href="{manifest_name}">\n'
            f'<link rel="apple-touch-icon" href="{apple_icon}">\n'
            f'<link rel="icon" href="{apple_icon}">\n')
    html = html.replace('<link rel="icon" href="data:,">\n', head)
    written["index.html"] = html.encode()

    sw = open(os.path.join(HERE, "sw.js"), encoding="utf-8").read()
    files = ["./"] + sorted(n for n in written if n != "index.html")
    sw, n = re.subn(r"^const VERSION = .*;\nconst FILES = .*;$",
                    f"const VERSION = {json.dumps(version)};\nconst FILES = {json.dumps(files)};", sw, flags=re.M)
    if n != 1:
        raise PackError("web/sw.js: no VERSION and FILES lines to fill in")
    written["sw.js"] = sw.encode()

    first_visit = start = 0
    later = {level["data"] for level in levels[1:]}
    for name, data in sorted(written.items()):
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(data)
        br = brotli(data)
        with open(path + ".br", "wb") as f:
            f.write(br)
        with open(path + ".gz", "wb") as f:
            f.write(gzip.compress(data, 9, mtime=0))
        first_visit += len(br)
        if name not in later and name != "sw.js":
            start += len(br)
    if zip_path:
        tmp = zip_path + ".tmp"
        with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as z:
            for folder, _, names in os.walk(out):
                for name in sorted(names):
                    full = os.path.join(folder, name)
                    z.write(full, os.path.relpath(full, out))
        os.replace(tmp, zip_path)
    return version, first_visit, start, written


def main():
    parser = argparse.ArgumentParser(description="Packs the browser page.")
    sub = parser.add_subparsers(dest="what", required=True)
    r = sub.add_parser("resources")
    r.add_argument("src")
    r.add_argument("out")
    r.add_argument("--leave-out", action="append", default=[])
    r.add_argument("--subset-font", action="append", default=[])
    r.add_argument("--refuse", action="append", default=[])
    p = sub.add_parser("release")
    p.add_argument("build")
    p.add_argument("out")
    p.add_argument("--ad-settings", default="")
    p.add_argument("--zip", default="")
    p.add_argument("--stamp", default="")
    args = parser.parse_args()
    try:
        if args.what == "resources":
            count, size = pack_resources(args.src, args.out, args.leave_out, args.subset_font, args.refuse)
            print(f"pack: {count} files, {size / 1e6:.2f} MB in {args.out}")
        else:
            version, first, start, written = pack_release(args.build, args.out, args.ad_settings, args.zip, args.stamp)
            print(f"pack: version {version} in {args.out}" + (f" and {args.zip}" if args.zip else ""))
            print(f"figure: first visit downloads {first / 1e6:.2f} MB with Brotli ({len(written)} files), "
                  f"{start / 1e6:.2f} MB of it before the first frame of level 1")
    except PackError as e:
        sys.exit(f"pack: {e}")


if __name__ == "__main__":
    main()
