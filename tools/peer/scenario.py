"""What the peer serves, from the generator's scenario file (its "peer"
section), and the fault switches that make it misbehave on purpose.

A switch is NAME, NAME=VALUE, or either with ":once". A once-switch serves
only the first exchange that asks for it; while unused it goes before a
standing switch of the same answer. The game server's switches are those
of login.py.
"""
import copy
import json
import os

import login
import world

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_SCENARIO = os.path.join(HERE, "..", "gen", "scenario", "test_world.json")

DEFAULTS = {
    "service_code": 503861,
    "start_key": 40000,
    "web_service": "",
    "notice": "",
    "worlds": [{"id": 1, "second_id": 0, "name": "Test", "host": "127.0.0.1", "status": 9,
                "value2": 0, "open": 1, "features": 1, "extension1": 0, "extension2": 0}],
    "token": {"access_token": "AT1", "expires_in": 3600, "refresh_token": "RT1", "age": 30,
              "user_name": "tester"},
    "repair_site": {"folder": "repair_site", "created": 133000000000000000,
                    "modified": 133000000010000000,
                    "files": [{"name": "data/readme.txt", "publish": "whole"}]},
}

# Every switch the peer knows; the verdicts share one answer.
SWITCHES = {
    "verdict3", "verdict4", "verdict5", "verdict6", "verdict7", "update-required",
    "no-urls", "silent", "no-end", "local-data", "drop-after", "refuse-login", "refuse-auth",
    "repair-404", "repair-plain", "repair-bad-name", "repair-bad-crc", "repair-truncated",
    "repair-bad-part", "repair-long-part", "repair-oversize", "repair-large",
    "token-refused", "token-untrusted", "terms-required", "agreement-refused", "notice",
} | set(login.SWITCHES) | set(world.SWITCHES)
VERDICTS = ("verdict3", "verdict4", "verdict5", "verdict6", "verdict7", "update-required")
# Switches that need a value.
VALUED = {"local-data", "drop-after", "notice", "repair-large"}
# Switches whose value is a number, with its largest value.
NUMBERED = {"local-data": 0xFF, "drop-after": 1 << 20, "repair-large": 100000}


class Values:
    """The peer's part of a scenario, with the folder its paths start from."""

    def __init__(self, path=None):
        path = os.path.abspath(path or DEFAULT_SCENARIO)
        with open(path, "rb") as f:
            whole = json.loads(f.read().decode("utf-8"))
        own = whole.get("peer", {})
        v = copy.deepcopy(DEFAULTS)
        v.update({k: own[k] for k in own})
        self.values = v
        self.folder = os.path.dirname(path)
        # The whole scenario, for the game server's account and characters.
        self.scenario = whole

    def __getitem__(self, key):
        return self.values[key]

    def site_folder(self):
        return os.path.join(self.folder, self.values["repair_site"]["folder"])


class Switch:
    def __init__(self, name, value, once):
        self.name, self.value, self.once, self.used = name, value, once, False
        # The parts a once-switch of several parts (silent=41,42) has served.
        self.parts = set()


def parse_switch(text):
    """NAME[=VALUE][:once] -> Switch; a verdict may carry "@23". Raises
    ValueError for a switch the peer does not know."""
    once = text.endswith(":once")
    if once:
        text = text[:-len(":once")]
    name, eq, value = text.partition("=")
    base = name[:-3] if name.endswith("@23") else name
    if base not in SWITCHES or (name != base and base not in VERDICTS):
        raise ValueError("unknown switch " + name)
    if base in login.SWITCHES:
        login.check_switch(base, value if eq else None)
    if base in world.SWITCHES:
        world.check_switch(base, value if eq else None)
    if base in VALUED and not eq:
        raise ValueError("switch %s needs a value" % name)
    if base in NUMBERED:
        number = int(value, 0)  # ValueError for anything else
        if not 0 <= number <= NUMBERED[base]:
            raise ValueError("switch %s takes 0 to %d" % (name, NUMBERED[base]))
    return Switch(name, value if eq else None, once)


class Faults:
    def __init__(self, texts=()):
        self.switches = [parse_switch(t) for t in texts]

    def add(self, text):
        self.switches.append(parse_switch(text))

    def clear(self):
        self.switches = []

    def take(self, *names, use=True, valued=None, part=None):
        """The switch that serves this exchange among NAMES (an unused
        once-switch first, then a standing one), or None. Taking a
        once-switch uses it up unless USE is False; with PART, only for that
        part. VALUED True or False takes only switches with or without a
        value ("silent" is the login server's flag and the game world's list
        of sub-commands)."""
        def fits(s):
            return s.name in names and (valued is None or (s.value is not None) == valued)
        for s in self.switches:
            if s.once and not s.used and part not in s.parts and fits(s):
                if use and part is None:
                    s.used = True
                elif use:
                    s.parts.add(part)
                return s
        for s in self.switches:
            if not s.once and fits(s):
                return s
        return None

    def take_once(self, name):
        """An unused once-switch NAME, used up, or None."""
        for s in self.switches:
            if s.once and not s.used and s.name == name:
                s.used = True
                return s
        return None

    def standing(self, name):
        """Whether a switch that holds for the whole run (a listener refused)
        is set, once or not."""
        return any(s.name == name for s in self.switches)
