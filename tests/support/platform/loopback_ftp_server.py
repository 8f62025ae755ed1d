"""A file-transfer server on the loopback address for the upload tests.

    loopback_ftp_server.py MODE PORT_FILE HOME USER PASSWORD

Writes the port it listens on to PORT_FILE once it accepts connections. MODE is "normal" (both
channels must be encrypted; the server's certificate, made for 127.0.0.1, is written beside
PORT_FILE as "certificate.pem"), "drop" (the same, and the connections are cut once part of an
upload has arrived), "silent" (connections are taken and never answered) or "plain" (nothing is
encrypted, and every byte that arrives on the command channel is written beside PORT_FILE to
"received", a line per command). It stops by itself after a while, so that it never outlives its
test.
"""

import os
import socket
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

LIFETIME_SECONDS = 120
DROP_AFTER_BYTES = 64 * 1024


def patient_tls_data_handler(dropping):
    """The library's encrypted data channel, which waits for the transfer command.

    Clients may finish the channel's handshake before they send the command, and the library's
    own channel takes the data that arrives meanwhile for a client that hung up. A dropping
    channel cuts itself and its command channel, without saying goodbye, once part of an upload
    has arrived.
    """
    from pyftpdlib.handlers import TLS_DTPHandler

    class PatientTLSDTPHandler(TLS_DTPHandler):
        arrived = 0

        def readable(self):
            if not self.receive and not self._initialized:
                return self._ssl_want_read
            return super().readable()

        def recv(self, buffer_size):
            chunk = super().recv(buffer_size)
            self.arrived += len(chunk)
            if dropping and self.arrived >= DROP_AFTER_BYTES:
                self.ioloop.call_later(0, self.drop)
            return chunk

        def drop(self):
            command = self.cmd_channel
            for channel in (self, command):
                channel._error = True  # no orderly end of the encryption
                channel.close()

    return PatientTLSDTPHandler


def recording_handler(record_path):
    """The plain command channel, which writes down every byte it receives."""

    class RecordingFTPHandler(FTPHandler):
        def collect_incoming_data(self, data):
            with open(record_path, "ab") as out:
                out.write(data)
            super().collect_incoming_data(data)

        def found_terminator(self):
            with open(record_path, "ab") as out:
                out.write(b"\n")
            super().found_terminator()

    return RecordingFTPHandler


def publish_port(path, port):
    temporary = path + ".part"
    with open(temporary, "w") as out:
        out.write(str(port))
    os.rename(temporary, path)


def make_certificate(folder):
    """A self-signed certificate for 127.0.0.1 and its key, in one file."""
    from OpenSSL import crypto

    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    certificate = crypto.X509()
    certificate.get_subject().CN = "127.0.0.1"
    certificate.set_serial_number(1)
    certificate.gmtime_adj_notBefore(-60)
    certificate.gmtime_adj_notAfter(24 * 3600)
    certificate.set_issuer(certificate.get_subject())
    certificate.set_pubkey(key)
    certificate.add_extensions([
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
    ])
    certificate.sign(key, "sha256")
    path = os.path.join(folder, "certificate.pem")
    with open(path, "wb") as out:
        out.write(crypto.dump_certificate(crypto.FILETYPE_PEM, certificate))
        out.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    return path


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
    folder = os.path.dirname(port_file)
    if mode == "plain":
        handler = recording_handler(os.path.join(folder, "received"))
    else:
        from pyftpdlib.handlers import TLS_FTPHandler

        from OpenSSL import SSL

        handler = TLS_FTPHandler
        certificate = make_certificate(folder)
        handler.certfile = certificate
        # Clients resume the control channel's session on the data channel, which needs an id.
        context = SSL.Context(SSL.TLS_SERVER_METHOD)
        context.use_certificate_chain_file(certificate)
        context.use_privatekey_file(certificate)
        context.set_session_id(b"loopback-ftp-server")
        # The newest version sends the client messages after the handshake, which a client that
        # never reads its data channel leaves unread; its close then resets the connection, the
        # reset throws away what had arrived but not yet been read, and the library takes the
        # reset for the end of a whole file.
        context.set_max_proto_version(SSL.TLS1_2_VERSION)
        handler.ssl_context = context
        handler.dtp_handler = patient_tls_data_handler(mode == "drop")
        handler.tls_control_required = True
        handler.tls_data_required = True
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    publish_port(port_file, server.address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
