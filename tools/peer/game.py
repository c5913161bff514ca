"""The game socket's layer of the peer: how the client gathered its game
messages. For every game-mode record it logs the bundle's size and entry
count, then each message with its depth, category and length:

  bundle bytes=N entries=K           a category-99 record
  game depth=D cat=C len=L HEX       one message, D = bundles around it
  single bytes=N                     a record that is one message on its own
  error game bundle                  an entry runs past its record
"""
from gamebase import split_bundle

CAT_BUNDLE = 99
MAX_DEPTH = 16


def _walk(message, depth, lines):
    if message and message[0] == CAT_BUNDLE and depth < MAX_DEPTH:
        entries = split_bundle(message)
        if entries is None:
            lines.append("error game bundle")
            return
        for e in entries:
            if e:
                _walk(e, depth + 1, lines)
        return
    cat = message[0] if message else -1
    lines.append("game depth=%d cat=%d len=%d %s" % (depth, cat, len(message), message.hex()))


def describe(payload):
    """Transcript lines for one game-mode record."""
    if not payload:
        return []
    if payload[0] != CAT_BUNDLE:
        lines = ["single bytes=%d" % len(payload)]
        _walk(payload, 0, lines)
        return lines
    entries = split_bundle(payload)
    lines = ["bundle bytes=%d entries=%d" % (len(payload), len(entries) if entries is not None else -1)]
    _walk(payload, 0, lines)
    return lines
