#!/usr/bin/python3
"""Sample-data generator of the client's data files.

    gen.py --out DIR [--broken] [--bench] [--only NAME ...]   (NAME "kit": the character kit alone)
    gen.py --profile boot|login|port --out DIR [--scenario FILE] [--broken] [--movies] [--leave-out NAME]
    gen.py --bench --profile port --out DIR

Writes a data folder laid out by the data-file path table (DIR stands for the
program folder). --broken adds deliberately damaged variants under DIR/broken
for the error-path tests; --bench adds large files under DIR/bench.

--profile writes the program-folder tree of a named profile from the scenario
(tools/gen/scenario/test_world.json by default), DIR/profile.reg and
DIR/manifest.json (see profiles.py).

One module per format, listed in MODULES. A module has NAME and
write(out, ctx, broken), and may have write_bench(out, ctx). Adding a format is
one new module and one line here.
"""

import argparse
import importlib
import os
import sys

MODULES = [
    "paths",
    "envelope",
    "package",
    "packed_index",
    "message_table",
    "localize",
    "cursor",
    "tables", "seal",
    "fields", "landmarks", "item_data", "startup_models",
    "chara_parts",
    "motions",
    "texture",
    "xkmd", "kit_models", "fixed_models",
    "texture_bench",
    "word_lists", "terms",
    "still_sets", "graphic_sets",
    "movies",
    "ground_data", "ground_device", "sky_files", "event_scripts",
    "port_effects", "charts", "town_maps",
    "kit_check",  # last before packing: the kit's named ids are all written
]

# Names that --only takes for a set of modules.
GROUPS = {
    "kit": ["chara_parts", "xkmd", "kit_models", "fixed_models", "motions", "kit_check"],
}


def only_modules(names):
    wanted = set()
    for n in names:
        wanted.update(GROUPS.get(n, [n]))
    return [m for m in MODULES if m in wanted]


class Context:
    """What modules share: the output folder and a file writer."""

    def __init__(self, out, scenario=None, profile_data=None):
        self.out = out
        self.written = []
        self.scenario = scenario  # the scenario of a profile run, else None
        self.profile_data = profile_data
        self.manifest = {"pictures": [], "images": [], "broken": [], "movies": [], "textures": []}
        self.packed = {}  # package key -> [(resource id, bytes)], in registration order

    def pack(self, resource_id, data, package):
        """Registers a resource for the packing step, which writes every package
        and index once after all modules (packed_index.finish)."""
        self.packed.setdefault(package, []).append((resource_id, data))

    def note_picture(self, entry):
        self.manifest["pictures"].append(entry)

    def note_image(self, entry):
        self.manifest["images"].append(entry)

    def note_texture(self, entry):
        """A texture the client acquires by id: its packed id ("id") and, for a
        loose texture file, its place ("file")."""
        self.manifest["textures"].append(entry)

    def note_movie(self, entry):
        self.manifest["movies"].append(entry)

    def note_broken(self, rel, rule):
        self.manifest["broken"].append({"file": rel, "rule": rule})

    def write_file(self, rel, data):
        path = os.path.join(self.out, *rel.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        self.written.append(rel)
        return path


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="data folder to write")
    parser.add_argument("--broken", action="store_true", help="also write damaged variants")
    parser.add_argument("--bench", action="store_true", help="also write benchmark data")
    parser.add_argument("--only", nargs="*", help="formats (or groups: kit) to write (default: all)")
    parser.add_argument("--profile", choices=["boot", "login", "port"], help="write a named profile's tree")
    parser.add_argument("--scenario", help="scenario file of --profile")
    parser.add_argument("--movies", action="store_true",
                        help="--profile boot: also write the logo movies (login always has them)")
    parser.add_argument("--leave-out", help="--profile: leave out one file a world scene needs (profiles.LEAVE_OUT)")
    args = parser.parse_args(argv)

    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    if args.profile:
        import profiles
        if args.bench:
            return profiles.bench(args.profile, os.path.abspath(args.out), args.scenario)
        return profiles.write_profile(args.profile, os.path.abspath(args.out), args.scenario, args.broken,
                                      args.movies, args.leave_out)
    ctx = Context(os.path.abspath(args.out))
    os.makedirs(ctx.out, exist_ok=True)
    run(ctx, MODULES if not args.only else only_modules(args.only), args.broken, args.bench)
    return 0


def run(ctx, modules, broken, bench=False):
    ctx.modules = list(modules)
    for name in modules:
        module = importlib.import_module(name)
        module.write(ctx.out, ctx, broken)
        if bench and hasattr(module, "write_bench"):
            module.write_bench(ctx.out, ctx)
    importlib.import_module("packed_index").finish(ctx)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
