# The photo upload server beside morvane-service. Every copy of the game
# logs in with the same FTP account, so the account proves nothing; what
# does is the HTTP login: the service leaves a grant (the player's address
# and an expiry) for a nick that has just logged in, and only that address
# may store "<nick>.jpg", only a JPEG, only up to the size limit. Even then
# the upload only waits in the staging folder, beside "<nick>.from" (the
# address and the time it came); the service puts it up when the player's
# own session saves the personal page. Nothing can be listed, read, renamed
# or deleted over FTP.
import argparse
import os
import re
import secrets
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

PHOTO_NAME = re.compile(r"^([A-Za-z0-9!(),.\x40_-]{1,64})\.jpg$")


class TooLarge(OSError):
    pass


class CappedFile:
    """A staging file that refuses to grow beyond the limit."""

    def __init__(self, path, limit):
        self.name = path
        self.limit = limit
        self.size = 0
        self.closed = False
        self._file = open(path, "wb")

    def write(self, data):
        self.size += len(data)
        if self.size > self.limit:
            raise TooLarge("photo larger than %d bytes" % self.limit)
        return self._file.write(data)

    def close(self):
        self.closed = True
        self._file.close()


class PhotoFS(AbstractedFS):
    def open(self, filename, mode):
        if "w" not in mode:
            raise OSError("only uploads")
        incoming = os.path.join(self.root, ".incoming")
        os.makedirs(incoming, exist_ok=True)
        staging = os.path.join(incoming, secrets.token_hex(8) + ".part")
        self.cmd_channel.staged[staging] = filename
        return CappedFile(staging, self.cmd_channel.photo_limit)


def LooksLikeJpeg(path):
    with open(path, "rb") as f:
        head = f.read(3)
        f.seek(-2, os.SEEK_END)
        tail = f.read(2)
    return head == b"\xff\xd8\xff" and tail == b"\xff\xd9"


class PhotoHandler(FTPHandler):
    abstracted_fs = PhotoFS
    grants = ""
    photo_limit = 256 * 1024

    def on_connect(self):
        self.staged = {}

    def GrantedTo(self, nick):
        try:
            with open(os.path.join(self.grants, nick.lower()), "r", encoding="ascii") as f:
                address, expiry = f.read().split()
        except (OSError, ValueError):
            return False
        return address == self.remote_ip and float(expiry) > time.time()

    def ftp_STOR(self, file, mode="w"):
        name = os.path.basename(file)
        match = PHOTO_NAME.match(name)
        folder = os.path.realpath(os.path.dirname(file))
        if folder != os.path.realpath(self.fs.root) or not match:
            self.respond("553 Only <nick>.jpg in the photo folder.")
            return
        if not self.GrantedTo(match.group(1)):
            self.respond("550 Log in with this nick first.")
            return
        return FTPHandler.ftp_STOR(self, file, mode)

    # pyftpdlib names the transfer by the file object, here the staging file.
    def on_file_received(self, file):
        target = self.staged.pop(file, None)
        if target is None:
            return
        try:
            if LooksLikeJpeg(file):
                staged = os.path.join(self.fs.root, os.path.basename(target).lower())
                os.replace(file, staged)
                note = staged[: -len(".jpg")] + ".from"
                with open(note + ".new", "w", encoding="ascii") as f:
                    f.write("%s %d\n" % (self.remote_ip, int(time.time())))
                os.replace(note + ".new", note)
                return
        except OSError:
            pass
        self.log("refused %s: not a JPEG" % os.path.basename(target))
        self.RemoveQuietly(file)

    def on_incomplete_file_received(self, file):
        if self.staged.pop(file, None) is not None:
            self.RemoveQuietly(file)

    def on_disconnect(self):
        for staging in self.staged:
            self.RemoveQuietly(staging)
        self.staged = {}

    def RemoveQuietly(self, path):
        try:
            os.remove(path)
        except OSError:
            pass


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--listen", required=True)
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--folder", required=True)
    p.add_argument("--grants", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--limit", type=int, default=256 * 1024)
    p.add_argument("--parent", type=int, default=0)
    a = p.parse_args()

    authorizer = DummyAuthorizer()
    # e: change folder, w: store. No listing, reading, renaming or deleting.
    authorizer.add_user(a.user, a.password, a.folder, perm="ew")
    PhotoHandler.authorizer = authorizer
    PhotoHandler.grants = a.grants
    PhotoHandler.photo_limit = a.limit
    PhotoHandler.timeout = 60
    PhotoHandler.max_login_attempts = 3
    PhotoHandler.banner = "Morvane photos"
    server = FTPServer((a.listen, a.port), PhotoHandler)
    server.max_cons = 64
    server.max_cons_per_ip = 4
    # The port is bound now (port 0 asked the system for a free one); the
    # service waits for this line.
    print("ready %d" % server.socket.getsockname()[1], flush=True)

    # Ends with the service even when the service could not say so.
    def Orphaned():
        return a.parent and os.getppid() != a.parent

    while not Orphaned():
        server.serve_forever(timeout=1.0, blocking=False)
    server.close_all()
    return 0


if __name__ == "__main__":
    sys.exit(main())
