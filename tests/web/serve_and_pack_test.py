#!/usr/bin/env python3
"""The page's server (web/serve.py) and packer (web/pack.py) on hostile folders and requests: only
regular files inside the folder are served, bad paths get 400, idle connections are closed; the resources
packer refuses what is not a regular file inside resources/."""
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
WEB = os.path.join(HERE, "..", "..", "web")
TMP = os.environ.get("TEST_TMPDIR") or None


class Serve(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(dir=TMP)
        base = cls.tmp.name
        cls.page = page = os.path.join(base, "page")
        os.makedirs(os.path.join(page, "icons"))
        outside = os.path.join(base, "secret.txt")
        files = {
            "index.html": b"<!doctype html>page",
            "sw.js": b"// worker",  # makes it a release folder
            "game.0123456789ab.js": b"hashed" * 100,
            "game.0123456789ab.js.br": b"BR",
            "game.0123456789ab.js.gz": b"GZ",
            "icons/a.png": b"png",
        }
        for name, data in files.items():
            with open(os.path.join(page, name), "wb") as f:
                f.write(data)
        with open(outside, "wb") as f:
            f.write(b"not for the web")
        os.symlink(outside, os.path.join(page, "out.txt"))
        os.symlink(os.path.join(page, "icons", "a.png"), os.path.join(page, "in.png"))
        os.symlink(base, os.path.join(page, "up"))
        os.mkfifo(os.path.join(page, "pipe"))
        cls.server = subprocess.Popen(
            [sys.executable, os.path.join(WEB, "serve.py"), "--port", "0", "--dir", page, "--idle-seconds", "1"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        url = cls.server.stdout.readline().strip()
        cls.port = int(url.rsplit(":", 1)[1].strip("/"))

    @classmethod
    def tearDownClass(cls):
        cls.server.kill()
        cls.server.wait()
        cls.server.stdout.close()
        cls.server.stderr.close()
        cls.tmp.cleanup()

    def request(self, path, headers=None):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=5)
        c.putrequest("GET", path, skip_accept_encoding=True)
        for k, v in (headers or {}).items():
            c.putheader(k, v)
        c.endheaders()
        r = c.getresponse()
        body = r.read()
        c.close()
        return r, body

    def test_paths(self):
        br = {"Accept-Encoding": "gzip, br"}
        gz = {"Accept-Encoding": "gzip"}
        cases = [
            # path, headers, status, body (or None), Content-Encoding, Cache-Control
            ("/", {}, 200, b"<!doctype html>page", None, "no-cache"),
            ("/index.html?seed=7", {}, 200, b"<!doctype html>page", None, "no-cache"),
            ("/sw.js", br, 200, b"// worker", None, "no-cache"),
            ("/game.0123456789ab.js", {}, 200, b"hashed" * 100, None, "public, max-age=31536000, immutable"),
            ("/game.0123456789ab.js", br, 200, b"BR", "br", "public, max-age=31536000, immutable"),
            ("/game.0123456789ab.js", gz, 200, b"GZ", "gzip", "public, max-age=31536000, immutable"),
            ("/in.png", {}, 200, b"png", None, "no-cache"),  # a link that stays inside
            ("/out.txt", {}, 404, None, None, None),  # a link to a file outside
            ("/up/secret.txt", {}, 404, None, None, None),  # through a link to a folder outside
            ("/pipe", {}, 404, None, None, None),  # not a regular file: never opened
            ("/icons", {}, 404, None, None, None),  # a folder
            ("/missing.js", {}, 404, None, None, None),
            ("/../secret.txt", {}, 400, None, None, None),
            ("/%2e%2e/secret.txt", {}, 400, None, None, None),
            ("/a%00b", {}, 400, None, None, None),
            ("/%ff%fe", {}, 400, None, None, None),
            ("/a%5cb", {}, 400, None, None, None),
            ("/a%01b", {}, 400, None, None, None),
            ("http://127.0.0.1/index.html", {}, 400, None, None, None),
        ]
        for path, headers, status, body, encoding, cache in cases:
            with self.subTest(path=path, headers=headers):
                r, got = self.request(path, headers)
                self.assertEqual(r.status, status)
                if body is not None:
                    self.assertEqual(got, body)
                self.assertEqual(r.getheader("Content-Encoding"), encoding)
                if cache:
                    self.assertEqual(r.getheader("Cache-Control"), cache)
                self.assertNotIn(b"Traceback", got)
                self.assertNotIn(b"not for the web", got)

    def test_idle_connections_are_closed(self):
        idle = [socket.create_connection(("127.0.0.1", self.port), timeout=5) for _ in range(300)]
        time.sleep(2.5)
        closed = 0
        for s in idle:
            try:
                closed += s.recv(1) == b""
            except OSError:
                closed += 1
            s.close()
        self.assertEqual(closed, len(idle))
        r, _ = self.request("/")
        self.assertEqual(r.status, 200)

    def test_development_folder_is_never_cached(self):
        with tempfile.TemporaryDirectory(dir=TMP) as dev:
            with open(os.path.join(dev, "index.html"), "w") as f:
                f.write("dev")
            p = subprocess.Popen([sys.executable, os.path.join(WEB, "serve.py"), "--port", "0", "--dir", dev],
                                 stdout=subprocess.PIPE, text=True)
            try:
                port = int(p.stdout.readline().strip().rsplit(":", 1)[1].strip("/"))
                c = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
                c.request("GET", "/")
                r = c.getresponse()
                self.assertEqual((r.status, r.getheader("Cache-Control")), (200, "no-store"))
                c.close()
            finally:
                p.kill()
                p.wait()
                p.stdout.close()


class PackResources(unittest.TestCase):
    def pack(self, make, *flags):
        with tempfile.TemporaryDirectory(dir=TMP) as base:
            res = os.path.join(base, "resources")
            os.makedirs(os.path.join(res, "Levels"))
            with open(os.path.join(res, "Levels", "A.json"), "w") as f:
                f.write("{}")
            with open(os.path.join(base, "outside.json"), "w") as f:
                f.write("secret")
            make(base, res)
            out = os.path.join(base, "resources.data")
            r = subprocess.run([sys.executable, os.path.join(WEB, "pack.py"), "resources", res, out, *flags],
                               capture_output=True, text=True)
            data = b""
            if os.path.exists(out):
                with open(out, "rb") as f:
                    data = f.read()
            return r, data

    def test_what_leaves_resources_or_is_not_a_file_is_refused(self):
        cases = [
            ("a link to a file outside", lambda b, r: os.symlink(os.path.join(b, "outside.json"), os.path.join(r, "x.json")),
             "x.json: the link leaves"),
            ("a relative link out", lambda b, r: os.symlink("../../outside.json", os.path.join(r, "Levels", "y.json")),
             "y.json: the link leaves"),
            ("a link to a folder", lambda b, r: os.symlink(b, os.path.join(r, "All")), "All: a link to a folder"),
            ("a FIFO", lambda b, r: os.mkfifo(os.path.join(r, "pipe.json")), "pipe.json: not a regular file"),
        ]
        for what, make, message in cases:
            with self.subTest(what):
                r, data = self.pack(make)
                self.assertNotEqual(r.returncode, 0)
                self.assertIn(message, r.stderr)
                self.assertNotIn(b"secret", data)

    def test_a_kind_the_build_cannot_read_is_refused_unless_left_out(self):
        def model(b, res):
            with open(os.path.join(res, "Levels", "Tree.gltf"), "w") as f:
                f.write("{}")
        r, _ = self.pack(model, "--refuse", ".png", "--refuse", ".gltf")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("Tree.gltf: this build cannot read it", r.stderr)
        r, data = self.pack(model, "--refuse", ".gltf", "--leave-out", "Levels/Tree.gltf")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn(b"Tree.gltf", data)

    def test_a_link_inside_is_packed(self):
        r, data = self.pack(lambda b, res: os.symlink("Levels/A.json", os.path.join(res, "B.json")))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn(b'["B.json",0,2]', data)
        self.assertIn(b'["Levels/A.json",2,2]', data)


class SplitLevels(unittest.TestCase):
    """The release page's level packs: every file keeps its bytes, once, whichever pack holds it."""

    @classmethod
    def setUpClass(cls):
        sys.path.insert(0, WEB)
        sys.dont_write_bytecode = True  # nothing written into the source tree
        import pack
        cls.pack = pack

    def test_each_level_of_the_bundle_gets_a_pack_and_nothing_is_lost(self):
        bundle = b'{"type": "Game::LevelBundle", "Levels": [{"template": "Levels/B"}, {"template": "Levels/A"}]}'
        files = [("LevelBundles/Default.asset.json", bundle), ("Levels/A.template.json", b"a" * 3),
                 ("Levels/B.template.json", b"b" * 5), ("Levels/Extra.template.json", b"x")]
        data = self.pack.join_pack(files)
        core, levels = self.pack.split_levels(self.pack.read_pack(data, "t"), "t")
        self.assertEqual([p for p, _ in core], ["LevelBundles/Default.asset.json", "Levels/Extra.template.json"])
        self.assertEqual(levels, [[("Levels/B.template.json", b"bbbbb")], [("Levels/A.template.json", b"aaa")]])
        rejoined = sorted(core + [f for level in levels for f in level])
        self.assertEqual(rejoined, sorted(files))

    def test_a_bundle_naming_a_level_that_is_not_there_is_refused(self):
        bundle = b'{"Levels": [{"template": "Levels/Gone"}]}'
        with self.assertRaisesRegex(self.pack.PackError, "names levels the pack does not hold: Levels/Gone"):
            self.pack.split_levels([("LevelBundles/Default.asset.json", bundle)], "t")

    def test_a_torn_pack_is_refused(self):
        data = self.pack.join_pack([("A", b"12345")])
        with self.assertRaisesRegex(self.pack.PackError, "runs past the end"):
            self.pack.read_pack(data[:-2], "t")


if __name__ == "__main__":
    unittest.main()
