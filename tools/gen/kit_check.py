"""The kit's own consistency, checked after its writers ran and before the
packing step writes the indexes: every id that the part tables, the static
model tables or a scenario look name is packed, in the index of its top byte,
and no id is packed twice. Only the families of the writers that ran are
checked (--only may leave some out). A kit that breaks a rule is refused
(exit 2, the rule named) unless broken variants are asked for."""

import chara_parts
import kit
import looks
import packed_index
import static_tables

NAME = "kit_check"

# Writer module -> what it must have packed.
WRITERS = ("motions", "kit_models", "fixed_models")


def named_ids(writer, tables, characters=()):
    """{resource id: what names it} for the ids one writer must pack."""
    out = {}
    if writer == "motions":
        for i, body, motion, variant in tables.body_motion_ids():
            out[i] = "motion %d variant %d of body %d in the static tables" % (motion, variant, body)
        for i, body, face in tables.face_motion_ids():
            out[i] = "face motion %d of body %d in the static tables" % (face, body)
        for c in characters:
            for i, what in looks.named_face_motions(c, tables):
                out.setdefault(i, what)
    elif writer == "kit_models":
        for model, body, kind in kit.body_models():
            out[kit.model_id(model)] = "%s model of body %d in part table 67" % (kind, body)
        for body, slot, n in chara_parts.named_variants():
            v = kit.variant(body, slot, n)
            if v is None:
                continue  # chara_parts refuses this one itself
            what = "variant %d of slot %d of body %d, named in part table 66" % (n, slot, body)
            out[v.model_id] = what
            out[v.texture_id] = what
    elif writer == "fixed_models":
        for i in kit.fixed_model_ids() + kit.fixed_texture_ids():
            out[i] = "fixed model table"
    return out


def faults_of(packed, writers, tables, characters=(), samples=False):
    """The rules broken by what was packed ({package: [(id, bytes)]});
    samples: the packed-index module's sample packages are listed too."""
    faults = []
    where = {}
    if samples:
        for _, top in packed_index.INDEXES:
            for p in range(packed_index.PACKAGES_PER_INDEX):
                for e in range(packed_index.entries_in_package(p)):
                    where[packed_index.sample_id(top, p, e)] = "samples"
    for package, resources in sorted(packed.items()):
        for i, _ in resources:
            # Other modules may take a sample's id: the packing step then leaves the sample out.
            if i in where and where[i] != package and (where[i] != "samples" or package in writers):
                faults.append("id %08x packed in two packages (%s, %s)" % (i, where[i], package))
            where.setdefault(i, package)
    tops = {top for _, top in packed_index.INDEXES}
    for writer in writers:
        for i, what in sorted(named_ids(writer, tables, characters).items()):
            if i >> 24 not in tops:
                faults.append("id %08x (%s) has a top byte that no index holds" % (i, what))
            elif i not in where:
                faults.append("id %08x (%s) is named but not written" % (i, what))
    return faults


def write(out, ctx, broken):
    writers = [w for w in WRITERS if w in getattr(ctx, "modules", ())]
    if not writers:
        return
    characters = ctx.scenario.get("characters", []) if ctx.scenario else []
    faults = faults_of(ctx.packed, writers, static_tables.load(), characters, hasattr(ctx, "index_samples"))
    if faults and not broken:
        import motions
        motions.refuse(faults)
    for f in faults:
        ctx.note_broken("(kit)", f)
