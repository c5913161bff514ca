"""Named profiles: the program-folder trees that the client runs on.

    gen.py --profile boot|login|port --out DIR [--scenario FILE] [--broken] [--movies] [--leave-out NAME]

boot: what the start message and the engine start read. login: boot and what
the login scenes read, with the logo movies (data files 106-108, movies.py);
--movies adds the movies to boot as well. Each run writes the tree, DIR/profile.reg (REGEDIT4:
the values the client's profile functions and its "Special" and "Login"
readers look for, under HKEY_CURRENT_USER\\Software\\Tavrin\\<profile name>) and
DIR/manifest.json (every picture and image written, with its place, size and
flat colour; every broken variant with the rule it breaks; every movie with
its two colours).

--leave-out NAME (or the scenario's "leave_out" list) leaves out one file that
a world scene cannot do without (LEAVE_OUT): the ground device file or the
environment file (the port field's; NAME@town for the town field's), the
colour table 75, one cloud file, the snow texture or graphic set 37. The tree
is written whole and then that one file removed; the manifest lists it under
"left_out".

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
PROFILE_MODULES["port"] = PROFILE_MODULES["login"] + ["ground_data", "ground_device", "sky_files", "event_scripts",
                                                      "port_effects", "charts", "town_maps"]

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


# Files a world scene cannot be made without: name -> data-file index and, for
# the per-field files of data file 58, the number base added to the field id.
LEAVE_OUT = {
    "ground": (58, 0x20000),
    "environment": (58, 0x10000),
    "colour_table": (75, None),
    "cloud_pieces": (95, None),
    "cloud_plane": (96, None),
    "cloud_far": (99, None),
    "snow": (97, None),
    "set_37": (37, None),
}
LEAVE_OUT_ROLES = {"port": "port_field", "town": "town_field"}


def left_out_file(s, switch):
    """The relative path a leave-out switch removes; ValueError for an unknown one."""
    import paths
    name, _, role = switch.partition("@")
    if name not in LEAVE_OUT or (role and role not in LEAVE_OUT_ROLES):
        raise ValueError("unknown leave-out switch %s (one of %s, with @town or @port for a field's file)"
                         % (switch, ", ".join(sorted(LEAVE_OUT))))
    index, base = LEAVE_OUT[name]
    if base is None:
        if role:
            raise ValueError("leave-out switch %s: %s is no field's file" % (switch, name))
        return paths.path_of(index)
    return paths.path_of(index, base + s[LEAVE_OUT_ROLES[role or "port"]]["id"])


def texture_spans(ctx, modules):
    """[file, offset, size] of every texture file of the tree, whole or inside a
    pack: what the texture creator must take. Left-out files are not listed."""
    spans = []
    for rel in sorted(ctx.written):
        if rel.startswith("samples/texture/") and os.path.isfile(os.path.join(ctx.out, *rel.split("/"))):
            spans.append([rel, 0, os.path.getsize(os.path.join(ctx.out, *rel.split("/")))])
    if "sky_files" in modules:
        import sky_files
        if hasattr(sky_files, "texture_spans"):
            spans += [[rel, offset, size] for rel, offset, size in sky_files.texture_spans()]
    return [s for s in spans if os.path.isfile(os.path.join(ctx.out, *s[0].split("/")))]


def write_profile(name, out, scenario_path=None, broken=False, movies=False, leave_out=None):
    s = scen.load(scenario_path)
    switches = list(s.get("leave_out", [])) + ([leave_out] if leave_out else [])
    try:
        removed = [left_out_file(s, w) for w in switches]
    except ValueError as e:
        sys.stderr.write("gen.py: refused: %s\n" % e)
        return 2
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
    for rel in removed:
        path = os.path.join(out, *rel.split("/"))
        if not os.path.isfile(path):
            sys.stderr.write("gen.py: refused: leave-out file %s was not written\n" % rel)
            return 2
        os.remove(path)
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
        "textures": ctx.manifest["textures"],
        "charts": ctx.manifest.get("charts", []),
        "town_maps": ctx.manifest.get("town_maps", []),
        "left_out": removed,
        "texture_ids": [t["id"] for t in ctx.manifest["textures"] if "id" in t],
        "texture_spans": texture_spans(ctx, modules),
    }
    text = json.dumps(manifest, ensure_ascii=False, indent=1, sort_keys=True) + "\n"
    ctx.write_file("manifest.json", text.encode("utf-8"))
    return 0


def bench(name, out, scenario_path=None, rounds=3):
    """gen.py --bench --profile NAME: the seconds and bytes to write the
    profile, next to the seconds to write the profile it builds on (login for
    port) in the same run, as a ratio. The trees go to DIR/NAME and DIR/BASE."""
    import shutil
    import time

    base = scen.PROFILE_BASE[name] or name

    def timed(profile):
        where = os.path.join(out, profile)
        best = None
        for _ in range(rounds):
            shutil.rmtree(where, ignore_errors=True)
            start = time.perf_counter()
            if write_profile(profile, where, scenario_path) != 0:
                raise SystemExit("gen.py: the %s profile was refused" % profile)
            spent = time.perf_counter() - start
            best = spent if best is None else min(best, spent)
        files = size = 0
        for folder, _, names in os.walk(where):
            files += len(names)
            size += sum(os.path.getsize(os.path.join(folder, n)) for n in names)
        return best, files, size

    seconds, files, size = timed(name)
    anchor, _, anchor_size = timed(base)
    print("profile %s: written in %.3f s, %d files, %d bytes (%.1f MiB)"
          % (name, seconds, files, size, size / 1048576.0))
    print("  anchor profile %s in the same run: %.3f s, %d bytes; ratio %.2f"
          % (base, anchor, anchor_size, seconds / anchor))
    return 0
