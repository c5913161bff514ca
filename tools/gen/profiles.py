"""Named profiles: the program-folder trees that the client runs on.

    gen.py --profile boot|login|port --out DIR [--scenario FILE] [--broken] [--movies]

boot: what the start message and the engine start read. login: boot and what
the login scenes read, with the logo movies (data files 106-108, movies.py);
--movies adds the movies to boot as well. Each run writes the tree, DIR/profile.reg (REGEDIT4:
the values the client's profile functions and its "Special" and "Login"
readers look for, under HKEY_CURRENT_USER\\Software\\Tavrin\\<profile name>) and
DIR/manifest.json (every picture and image written, with its place, size and
flat colour; every broken variant with the rule it breaks; every movie with
its two colours).

A scenario that would break a reader's fatal rule is refused (exit 2, the rule
named on stderr) unless broken variants are asked for."""

import json
import os
import sys

import gen
import localize
import scenario as scen
import seal

NAME = "profiles"

BOOT_MODULES = [
    "packed_index", "message_table", "cursor", "tables", "fields", "landmarks", "item_data", "chara_parts",
    "word_lists", "still_sets", "graphic_sets",
]
# The character kit goes into login and every profile after it.
KIT_MODULES = [m for m in gen.GROUPS["kit"] if m not in BOOT_MODULES]
PROFILE_MODULES = {"boot": BOOT_MODULES,
                   "login": BOOT_MODULES + ["terms", "movies", "startup_models"] + KIT_MODULES}
# The port and the town: login and what the world scenes read.
PROFILE_MODULES["port"] = PROFILE_MODULES["login"] + ["ground_data", "ground_device", "sky_files", "event_scripts"]

REGISTRY_VENDOR = "Tavrin"

# Service codes by code page, as the client keeps them.
SERVICE_CODES = {932: 501301, 936: 506431, 949: 503861, 950: 502581, 1252: 505141}
OTHER_SERVICE_CODE = 1000504


def service_code(code_page):
    return SERVICE_CODES.get(code_page, OTHER_SERVICE_CODE)


def sealed_localize(s):
    record = localize.opened_record(s["code_page"], s["profile_name"].encode("ascii"))
    return (seal.sealed_localize_line(record) + "\r\n").encode("ascii")


def sealed_version(s):
    code = service_code(s["code_page"])
    first, second = s["version"]
    return seal.pl_value(seal.version_text(first, second, code), code)


def reg_string(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


def profile_reg(s, pl=None):
    key = "HKEY_CURRENT_USER\\Software\\%s\\%s" % (REGISTRY_VENDOR, s["profile_name"])
    login = s["login"]
    sections = [
        (key, [("PL", reg_string(sealed_version(s) if pl is None else pl))]),
        (key + "\\Special", [("MultiInstance", "dword:00000001")]),
        (key + "\\sound", [("movie_set", "dword:00000000")]),
        (key + "\\Login", [("UseProxy", "dword:00000000"),
                           ("Server", reg_string("%s:%d" % (login["host"], login["port"])))]),
    ]
    lines = ["REGEDIT4", ""]
    for path, values in sections:
        lines.append("[%s]" % path)
        lines += ["%s=%s" % (reg_string(n), v) for n, v in values]
        lines.append("")
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def write_profile(name, out, scenario_path=None, broken=False, movies=False):
    s = scen.load(scenario_path)
    faults = scen.check(s, name)
    if faults and not broken:
        for f in faults:
            sys.stderr.write("gen.py: refused: %s\n" % f)
        return 2
    ctx = gen.Context(out, s, scen.profile(s, name))
    os.makedirs(out, exist_ok=True)
    for f in faults:
        ctx.note_broken("(scenario)", f)
    modules = PROFILE_MODULES[name]
    if movies and "movies" not in modules:
        modules = modules + ["movies"]
    gen.run(ctx, modules, broken)
    ctx.write_file("Marivel.id", sealed_localize(s))
    ctx.write_file("profile.reg", profile_reg(s))
    manifest = {
        "profile": name,
        "profile_name": s["profile_name"],
        "code_page": s["code_page"],
        "version": s["version"],
        "login": s["login"],
        "cursor_shapes": s["cursor_shapes"],
        "messages": [m["id"] for m in ctx.profile_data.get("messages", [])],
        "pictures": ctx.manifest["pictures"],
        "images": ctx.manifest["images"],
        "broken": ctx.manifest["broken"],
        "movies": ctx.manifest["movies"],
    }
    text = json.dumps(manifest, ensure_ascii=False, indent=1, sort_keys=True) + "\n"
    ctx.write_file("manifest.json", text.encode("utf-8"))
    return 0
