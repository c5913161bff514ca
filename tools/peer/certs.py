"""Throw-away certificates of the HTTPS listener, made once per folder.

CA A signs the server certificate A (the one the test prefix trusts); CA B
signs server certificate B, which nobody trusts. Each server file holds the
certificate and its CA. The server certificates name
127.0.0.1 as a DNS entry and as an IP entry (WinINet checks the DNS entries)
and localhost. The keys stay in the folder they were made in.
"""
import datetime
import ipaddress
import os

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import rsa
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

FILES = ("ca_a.pem", "ca_a.der", "server_a.pem", "server_a.key",
         "ca_b.pem", "ca_b.der", "server_b.pem", "server_b.key")
DAYS = 3650


def _key():
    return rsa.generate_private_key(public_exponent=65537, key_size=2048)


def _name(cn):
    return x509.Name([x509.NameAttribute(NameOID.ORGANIZATION_NAME, "Marivel test peer"),
                      x509.NameAttribute(NameOID.COMMON_NAME, cn)])


def _builder(subject, issuer, public_key):
    now = datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(days=1)
    return (x509.CertificateBuilder().subject_name(subject).issuer_name(issuer)
            .public_key(public_key).serial_number(x509.random_serial_number())
            .not_valid_before(now).not_valid_after(now + datetime.timedelta(days=DAYS)))


def _ca(cn):
    key = _key()
    name = _name(cn)
    cert = (_builder(name, name, key.public_key())
            .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
            .add_extension(x509.KeyUsage(digital_signature=True, content_commitment=False,
                                         key_encipherment=False, data_encipherment=False,
                                         key_agreement=False, key_cert_sign=True, crl_sign=True,
                                         encipher_only=False, decipher_only=False), critical=True)
            .add_extension(x509.SubjectKeyIdentifier.from_public_key(key.public_key()), critical=False)
            .sign(key, hashes.SHA256()))
    return key, cert


def _server(ca_key, ca_cert):
    key = _key()
    san = x509.SubjectAlternativeName([x509.DNSName("127.0.0.1"), x509.DNSName("localhost"),
                                       x509.IPAddress(ipaddress.ip_address("127.0.0.1"))])
    cert = (_builder(_name("127.0.0.1"), ca_cert.subject, key.public_key())
            .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
            .add_extension(san, critical=False)
            .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
            .add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(ca_key.public_key()),
                           critical=False)
            .sign(ca_key, hashes.SHA256()))
    return key, cert


def _write(path, data, private=False):
    tmp = path + ".tmp"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600 if private else 0o644)
    with os.fdopen(fd, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def ensure(folder):
    """Paths of the certificate files in FOLDER, made when any is missing."""
    paths = {f.replace(".", "_"): os.path.join(folder, f) for f in FILES}
    if all(os.path.isfile(p) for p in paths.values()):
        return paths
    os.makedirs(folder, exist_ok=True)
    pem = serialization.Encoding.PEM
    for tag in ("a", "b"):
        ca_key, ca_cert = _ca("Marivel test CA " + tag.upper())
        key, cert = _server(ca_key, ca_cert)
        _write(paths["ca_%s_pem" % tag], ca_cert.public_bytes(pem))
        _write(paths["ca_%s_der" % tag], ca_cert.public_bytes(serialization.Encoding.DER))
        # The server sends its CA along, so a client that does not trust the
        # CA sees an untrusted root rather than a chain it cannot finish.
        _write(paths["server_%s_pem" % tag], cert.public_bytes(pem) + ca_cert.public_bytes(pem))
        _write(paths["server_%s_key" % tag],
               key.private_bytes(pem, serialization.PrivateFormat.TraditionalOpenSSL,
                                 serialization.NoEncryption()), private=True)
    return paths
