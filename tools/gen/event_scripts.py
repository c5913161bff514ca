"""Event scripts (folder 0004): the index and the script files."""

NAME = "event_scripts"


def write(out, ctx, broken):
    pass
