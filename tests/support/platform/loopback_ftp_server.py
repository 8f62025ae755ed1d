"""A file-transfer server on the loopback address for the upload tests.

    loopback_ftp_server.py MODE PORT_FILE HOME USER PASSWORD

Writes the port it listens on to PORT_FILE once it accepts connections. MODE is "normal", "drop"
(the connections are cut once part of an upload has arrived) or "silent" (connections are taken
and never answered). It stops by itself after a while, so that it never outlives its test.
"""

import os
import socket
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

LIFETIME_SECONDS = 120
DROP_AFTER_SECONDS = 0.3


class DroppingDTPHandler(ThrottledDTPHandler):
    """Takes uploads slowly and cuts the data and the control connection in the middle."""

    read_limit = 64 * 1024  # bytes per second

    def __init__(self, sock, cmd_channel):
        super().__init__(sock, cmd_channel)
        self.ioloop.call_later(DROP_AFTER_SECONDS, self.drop)

    def drop(self):
        command = self.cmd_channel
        self.close()
        command.close()


def publish_port(path, port):
    temporary = path + ".part"
    with open(temporary, "w") as out:
        out.write(str(port))
    os.rename(temporary, path)


def stop_later():
    time.sleep(LIFETIME_SECONDS)
    os._exit(0)


def run_silent(port_file):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    publish_port(port_file, listener.getsockname()[1])
    taken = []
    while True:
        connection, _ = listener.accept()
        taken.append(connection)


def main():
    mode, port_file, home, user, password = sys.argv[1:6]
    threading.Thread(target=stop_later, daemon=True).start()
    if mode == "silent":
        run_silent(port_file)
        return
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmw")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = None
    if mode == "drop":
        handler.dtp_handler = DroppingDTPHandler
    server = FTPServer(("127.0.0.1", 0), handler)
    publish_port(port_file, server.address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
