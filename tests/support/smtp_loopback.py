#!/usr/bin/python3
"""A mail server for tests, on the loopback interface only.

    smtp_loopback.py serve OUTDIR [starttls CERT KEY | refuse-starttls]
        Listens on 127.0.0.1 on a free port, prints "PORT <n>" and serves until
        standard input closes. Each connection appends a line to
        OUTDIR/connections.log; each message is stored as OUTDIR/messageN.eml
        with its envelope, and whether it came over TLS, in
        OUTDIR/messageN.json. Recipients whose local part is "gone" are refused
        with 550. "starttls" offers STARTTLS with the certificate CERT and its
        key KEY; "refuse-starttls" offers it but answers the command with 454,
        as a man in the middle that strips the upgrade would.

    smtp_loopback.py parse FILE.eml
        Prints, as JSON, what Python's email package reads from the message:
        the From, To and Subject headers, the lines of the text body and the
        name, size and type of every attachment.
"""

import asyncio
import email
import email.policy
import json
import os
import socket
import ssl
import sys

from aiosmtpd.smtp import SMTP


class Handler:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.split('@')[0].lower() == 'gone':
            return '550 5.1.1 No such user here'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.out, 'message%d' % self.count)
        with open(base + '.eml', 'wb') as f:
            f.write(envelope.original_content)
        with open(base + '.json', 'w') as f:
            json.dump({'mail_from': envelope.mail_from, 'rcpt_tos': envelope.rcpt_tos,
                       'tls': session.ssl is not None}, f)
        return '250 Message accepted'


def serve(out, tls):
    handler = Handler(out)
    log = os.path.join(out, 'connections.log')
    context = None
    if tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        if tls[0] == 'starttls':
            context.load_cert_chain(tls[1], tls[2])
    refuse = bool(tls) and tls[0] == 'refuse-starttls'

    class CountingSMTP(SMTP):
        def connection_made(self, transport):
            with open(log, 'a') as f:
                f.write('connect\n')
            super().connection_made(transport)

        async def smtp_STARTTLS(self, arg):
            if refuse:
                await self.push('454 4.7.0 TLS not available due to temporary reason')
                return
            await super().smtp_STARTTLS(arg)

    async def main():
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.bind(('127.0.0.1', 0))
        loop = asyncio.get_running_loop()
        # A fixed host name: the default asks the resolver, which may wait.
        server = await loop.create_server(
            lambda: CountingSMTP(handler, hostname='loopback.test', tls_context=context), sock=sock)
        print('PORT %d' % sock.getsockname()[1], flush=True)
        await loop.run_in_executor(None, sys.stdin.read)
        server.close()
        await server.wait_closed()

    asyncio.run(main())


def parse(path):
    with open(path, 'rb') as f:
        msg = email.message_from_binary_file(f, policy=email.policy.default)
    body = msg.get_body(preferencelist=('plain',))
    text = body.get_content() if body is not None else ''
    attachments = []
    for part in msg.iter_attachments():
        payload = part.get_payload(decode=True) or b''
        attachments.append({'name': part.get_filename(), 'size': len(payload),
                            'type': part.get_content_type()})
    print(json.dumps({
        'from': str(msg['From']),
        'to': str(msg['To']),
        'subject': str(msg['Subject']),
        'mime_version': str(msg['MIME-Version']),
        'body_lines': text.splitlines(),
        'attachments': attachments,
    }))


if __name__ == '__main__':
    if len(sys.argv) >= 3 and sys.argv[1] == 'serve':
        serve(sys.argv[2], sys.argv[3:])
    elif len(sys.argv) == 3 and sys.argv[1] == 'parse':
        parse(sys.argv[2])
    else:
        sys.exit(__doc__)
