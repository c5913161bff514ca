"""The kit's motions: every body and face motion file that the static model
tables name (static_tables.py), packed under the motion families (body motion
file n as 0xC90000 | n, face motion file n as 0xCA0000 | n), and loose samples
of each motion form under samples/motions/.

Body motions animate the kit skeleton (kit.py); the variants animate the first
frames of the part they drive (hands, costume, held item). Walk and run take
each foot (bones 4 and 7) down through its rest height + 2 and from in front of
the body (z > 0) to behind it. Face motions are curve motions of at least 13
frames whose frames 0, 3, 6, 9 and 12 all differ (the face shows whole frames).

A static-table entry whose motion the kit cannot write (its body has no
skeleton) or any id named twice makes the generator refuse the kit, naming
the rule, unless broken variants are asked for. Each kit motion is also
written loose as samples/motions/kit/<id in hex>.bin.

--broken writes broken/motions/ (each listed in the manifest with its rule);
--bench packs 1,000 more motions under file numbers clear of the tables'."""

import math
import sys

import kit
import motion_formats as mf
from motion_formats import Curve, Record
import static_tables

NAME = "motions"
PACKAGE = "motions"
BENCH_PACKAGE = "bench_motions"

FOOT_CLEARANCE = 2.0  # a foot steps when it goes down through rest height + this
FACE_FRAMES = 16
FACE_SHOWN_FRAMES = (0, 3, 6, 9, 12)
PART_FRAMES = {static_tables.VARIANT_HANDS: 2, 2: kit.COSTUME_FRAME_COUNT, 3: kit.COSTUME_FRAME_COUNT,
               4: kit.COSTUME_FRAME_COUNT, static_tables.VARIANT_ITEM: kit.ITEM_FRAME_COUNT}

BENCH_MOTION_COUNT = 1000
BENCH_FILE_BASE = 30000

# Motion ids of the kit and what they play like.
IDLE, WALK, RUN = 0, 1, 2
LIKE = {78: IDLE, 81: IDLE, 79: WALK, 80: RUN, 148: 24, 149: 24, 150: 24}


class Refused(Exception):
    def __init__(self, faults):
        Exception.__init__(self, "; ".join(faults))
        self.faults = faults


def refuse(faults):
    for f in faults:
        sys.stderr.write("gen.py: refused: %s\n" % f)
    raise SystemExit(2)


# --- walking ---------------------------------------------------------------

# One step cycle of a foot in model space at body size 1, by frame of a
# 40-frame cycle: (frame, height above the ground, forward z). The foot comes
# down in front (frames 0-10), slides back on the ground, lifts behind and
# swings forward again above the ground. No sampled frame lands on the
# contact height itself (a step is seen only from above it to below it).
STEP_CYCLE = [(0, 9.0, 12.0), (10, 0.0, 8.0), (20, 0.0, -10.0), (30, 9.0, -4.0), (39, 9.0, 12.0)]
CYCLE_FRAMES = 40


def cycle_point(u):
    """(height, z) of the step cycle at phase u in [0, 1)."""
    t = (u % 1.0) * (CYCLE_FRAMES - 1)
    for (fa, ya, za), (fb, yb, zb) in zip(STEP_CYCLE, STEP_CYCLE[1:]):
        if fa <= t <= fb:
            w = (t - fa) / float(fb - fa)
            return ya + (yb - ya) * w, za + (zb - za) * w
    return STEP_CYCLE[-1][1:]


def foot_point(body_id, foot, frame, frames):
    """Model-space point of a foot at a frame of a cycle of frames; the right
    foot runs half a cycle behind the left."""
    rest = kit.skeleton_of(body_id).bind_position(foot)
    size = kit.body(body_id).size
    u = frame / float(frames - 1) + (0.5 if foot == kit.RIGHT_FOOT else 0.0)
    y, z = cycle_point(u)
    return (rest[0], rest[1] + y * size, z * size)


def local_of(body_id, bone, model_point):
    """Local translation that puts a bone at a model-space point while its
    parents keep their rest pose."""
    sk = kit.skeleton_of(body_id)
    parent = sk.bones[bone].parent
    return kit.transform_point(model_point, sk.inverse_bind(parent))


def foot_contact_height(body_id, foot):
    return kit.skeleton_of(body_id).bind_height(foot) + FOOT_CLEARANCE


def walk_fcvd(body_id, seed, frames=40):
    curves = []
    for foot in kit.FEET:
        keys = [(f, local_of(body_id, foot, foot_point(body_id, foot, f, frames))) for f in range(frames)]
        for axis, channel in enumerate(mf.TRANSLATE):
            curves.append(Curve(mf.LINEAR, channel, foot, [(f, v[axis]) for f, v in keys]))
    hips = [(0, 0.0), (frames // 2, 0.05 + seed * 0.001), (frames - 1, 0.0)]
    for axis, channel in enumerate(mf.ANGLES):
        curves.append(Curve(mf.STEP, channel, kit.HIPS, hips if axis == 1 else [(0, 0.0), (frames - 1, 0.0)]))
    return mf.fcvd(frames, curves)


def run_tod2(body_id, seed, frames=24):
    sk = kit.skeleton_of(body_id)
    blocks = []
    for n in range(frames):
        records = [Record(0, kit.HIPS, translation=sk.bones[kit.HIPS].translation,
                          angles=(0.0, 0.02 * math.sin(n + seed), 0.0), scale=(1.0, 1.0, 1.0))]
        for foot in kit.FEET:
            at = foot_point(body_id, foot, n, frames)
            records.append(Record(12, foot, translation=local_of(body_id, foot, at), scale=(1.0, 1.0, 1.0),
                                  quaternion=kit.IDENTITY_QUAT))
        blocks.append(records)
    return mf.tod2(blocks)


# --- the other body motions ------------------------------------------------

def idle_fcvd(seed, frames=60):
    """Every interpolation: Hermite angles, a step hip height, a linear
    quaternion turn of the head and quadratic chest scale."""
    half = frames // 2
    breath = 0.02 + seed * 0.0001
    curves = [Curve(mf.HERMITE, ch, kit.CHEST, [(0, 0.0, 0.0, 0.0), (half, breath if ch == 3 else 0.0, 0.0, 0.0),
                                                 (frames - 1, 0.0, 0.0, 0.0)]) for ch in mf.ANGLES]
    curves += [Curve(mf.STEP, ch, kit.HIPS, [(0, v), (half, v - (1.0 if ch == 1 else 0.0)), (frames - 1, v)])
               for ch, v in zip(mf.TRANSLATE, (0.0, 90.0, 0.0))]
    turn = kit.quat_axis((0.0, 1.0, 0.0), 0.2)
    for ch, a, b in zip(mf.QUATERNION, kit.IDENTITY_QUAT, turn):
        curves.append(Curve(mf.LINEAR, ch, kit.HEAD, [(0, a), (half, b), (frames - 1, a)]))
    curves += [Curve(mf.QUADRATIC, ch, kit.CHEST, [(half, 1.0, 0.0, 0.0001), (frames - 1, 1.0, 0.0, 0.0)])
               for ch in mf.SCALE]
    return mf.fcvd(frames, curves)


def linked_fcvd(seed, frames=30):
    """The motion reached only through another motion's link: a quadratic
    quaternion group on the head."""
    curves = [Curve(mf.QUADRATIC, ch, kit.HEAD, [(frames // 2, v, 0.0, 0.0), (frames - 1, v, 0.001 * seed, 0.0)])
              for ch, v in zip(mf.QUATERNION, kit.IDENTITY_QUAT)]
    return mf.fcvd(frames, curves)


def action_tod2(seed, frames=30):
    """A one-shot action: angles with scale (1), angles (2), scale (3)."""
    blocks = []
    for n in range(frames):
        lift = 0.05 * n + 0.001 * seed
        blocks.append([Record(1, kit.RIGHT_ELBOW, angles=(0.0, 0.0, lift), scale=(1.0, 1.0, 1.0)),
                       Record(2, kit.RIGHT_WRIST, angles=(lift, 0.0, 0.0)),
                       Record(3, kit.RIGHT_HAND, scale=(1.0 + 0.01 * n,) * 3)])
    return mf.tod2(blocks)


def sit_tod2(body_id, seed, frames=30, standing_up=False):
    """Sitting down (type 0 on the hips) or standing up (types 13 and 14)."""
    sk = kit.skeleton_of(body_id)
    hips = sk.bones[kit.HIPS].translation
    blocks = []
    for n in range(frames):
        u = n / float(frames - 1)
        if standing_up:
            u = 1.0 - u
        bend = kit.quat_axis((1.0, 0.0, 0.0), -1.2 * u)
        if standing_up:
            blocks.append([Record(13, 2, scale=(1.0, 1.0, 1.0), quaternion=bend),
                           Record(14, 5, quaternion=bend),
                           Record(0, kit.HIPS, translation=(hips[0], hips[1] - 40.0 * u * kit.body(body_id).size, hips[2]),
                                  angles=(0.0, 0.0, 0.0), scale=(1.0, 1.0, 1.0))])
        else:
            blocks.append([Record(0, kit.HIPS, translation=(hips[0], hips[1] - 40.0 * u * kit.body(body_id).size, hips[2]),
                                  angles=(0.001 * seed, 0.0, 0.0), scale=(1.0, 1.0, 1.0))])
    return mf.tod2(blocks)


def scale_fcvd(seed, frames=20):
    """Motion 193: scale curves on the chest."""
    return mf.fcvd(frames, [Curve(mf.LINEAR, ch, kit.CHEST, [(0, 1.0), (frames // 2, 1.1 + 0.001 * seed),
                                                            (frames - 1, 1.0)]) for ch in mf.SCALE])


def overlay_fcvd(seed, frames=30):
    """The overlay: Hermite angles on the right arm."""
    curves = []
    for bone in (16, kit.RIGHT_ELBOW):
        for ch in mf.ANGLES:
            top = 0.8 if ch == 5 else 0.001 * seed
            curves.append(Curve(mf.HERMITE, ch, bone, [(0, 0.0, 0.0, 0.1), (frames // 2, top, 0.0, 0.0),
                                                       (frames - 1, 0.0, -0.1, 0.0)]))
    return mf.fcvd(frames, curves)


def part_motion(variant, seed, frames):
    """A variant's motion over the first frames of its part model."""
    count = PART_FRAMES[variant]
    if variant == static_tables.VARIANT_HANDS:
        return mf.tod2([[Record(2, f, angles=(0.0, 0.0, 0.02 * n + 0.001 * seed)) for f in range(count)]
                        for n in range(frames)])
    if variant == static_tables.VARIANT_ITEM:
        return mf.tod2([[Record(14, f, quaternion=kit.quat_axis((0.0, 1.0, 0.0), 0.03 * n)) for f in range(count)]
                        for n in range(frames)])
    curves = [Curve(mf.LINEAR, ch, f, [(0, 0.0), (frames - 1, 0.1 * variant + 0.001 * seed)])
              for f in range(count) for ch in mf.ANGLES]
    return mf.fcvd(frames, curves)


FRAMES = {IDLE: 60, WALK: 40, RUN: 24, 8: 30, 24: 30, 45: 30, 46: 30, 193: 20, 271: 30}


def body_motion(body_id, motion, variant, file_number):
    """The motion file of (body, motion, variant), or None when the kit has
    nothing to animate (a body without a skeleton)."""
    if kit.skeleton_of(body_id) is None or kit.body(body_id).model < 0:
        return None
    like = LIKE.get(motion, motion)
    frames = FRAMES.get(like, 30)
    seed = file_number % 997
    if variant != static_tables.VARIANT_BODY:
        return part_motion(variant, seed, frames)
    if like == IDLE:
        return idle_fcvd(seed, frames)
    if like == WALK:
        return walk_fcvd(body_id, seed, frames)
    if like == RUN:
        return run_tod2(body_id, seed, frames)
    if like == 45:
        return sit_tod2(body_id, seed, frames)
    if like == 46:
        return sit_tod2(body_id, seed, frames, standing_up=True)
    if like == 24:
        return action_tod2(seed, frames)
    if like == 193:
        return scale_fcvd(seed, frames)
    if like == 271:
        return overlay_fcvd(seed, frames)
    return linked_fcvd(seed, frames)


def face_keys(body_id, face):
    """(frame, value) keys whose values differ at every shown frame."""
    return [(f, 0.5 * k + 0.01 * face + 0.001 * kit.body(body_id).id)
            for k, f in enumerate(FACE_SHOWN_FRAMES + (FACE_FRAMES - 1,))]


def face_motion(body_id, face):
    if kit.body(body_id).model < 0:
        return None
    keys = face_keys(body_id, face)
    curves = [Curve(mf.LINEAR, ch, 0, [(f, v * (axis + 1)) for f, v in keys]) for axis, ch in enumerate(mf.TRANSLATE)]
    curves += [Curve(mf.STEP, ch, 1, [(f, v * 0.1 if ch == 5 else 0.0) for f, v in keys]) for ch in mf.ANGLES]
    return mf.fcvd(FACE_FRAMES, curves)


def kit_motions(tables):
    """[(resource id, bytes)] of every motion the tables name that the kit
    can write, and the faults of the rest."""
    out, faults = [], []
    for resource_id, body_id, motion, variant in tables.body_motion_ids():
        data = body_motion(body_id, motion, variant, resource_id & 0xFFFF)
        if data is None:
            faults.append("static table names motion file %d (body %d, motion %d, variant %d), which the kit does not write"
                          % (resource_id & 0xFFFF, body_id, motion, variant))
            continue
        out.append((resource_id, data))
    for resource_id, body_id, face in tables.face_motion_ids():
        data = face_motion(body_id, face)
        if data is None:
            faults.append("static table names face motion file %d (body %d, face %d), which the kit does not write"
                          % (resource_id & 0xFFFF, body_id, face))
            continue
        out.append((resource_id, data))
    seen = set()
    for resource_id, _ in out:
        if resource_id in seen:
            faults.append("motion id %08x named twice" % resource_id)
        seen.add(resource_id)
    return out, faults


# --- samples of each form --------------------------------------------------

def interpolation_sample():
    """One curve of each interpolation (the reader tests' first case)."""
    return mf.fcvd(11, [
        Curve(mf.STEP, 0, 0, [(0, 1.0), (10, 2.0)]),
        Curve(mf.LINEAR, 1, 0, [(0, 1.0), (10, 3.0)]),
        Curve(mf.HERMITE, 2, 0, [(0, 0.0, 0.0, 1.0), (10, 1.0, 1.0, 0.0)]),
        Curve(mf.QUADRATIC, 6, 1, [(4, 1.0, 0.0, 0.0), (10, 1.0, 0.5, -0.05)]),
    ])


def camera_fcvd_sample():
    eye, target = (0.0, 150.0, -400.0), (0.0, 100.0, 0.0)
    values = list(eye) + list(target) + [0.0, 0.8]
    return mf.fcvd(30, [Curve(mf.LINEAR, ch, 0, [(0, v), (29, v + (10.0 if ch == 9 else 0.0))])
                        for ch, v in zip(mf.CAMERA, values)])


def family17_sample():
    """Codes 17-25 on targets 0-2, and 20-22 on target 3 (slots 18-20)."""
    curves = [Curve(mf.LINEAR, ch, g, [(0, g + 0.1 * ch), (19, g + 0.2 * ch)]) for g in range(3) for ch in range(17, 26)]
    curves += [Curve(mf.LINEAR, ch, 3, [(0, 0.0), (19, 1.0)]) for ch in (20, 21, 22)]
    return mf.fcvd(20, curves)


def pose_tod2_sample():
    """Every pose record type in one block sequence."""
    q = kit.quat_axis((0.0, 0.0, 1.0), 0.5)
    one = (1.0, 1.0, 1.0)
    block = [Record(0, 0, translation=(1.0, 2.0, 3.0), angles=(0.1, 0.2, 0.3), scale=one),
             Record(1, 1, angles=(0.4, 0.5, 0.6), scale=(2.0, 2.0, 2.0)),
             Record(2, 2, angles=(0.7, 0.8, 0.9)),
             Record(3, 3, scale=(0.5, 0.5, 0.5)),
             Record(12, 4, translation=(4.0, 5.0, 6.0), scale=one, quaternion=q),
             Record(13, 5, scale=one, quaternion=q),
             Record(14, 6, quaternion=q)]
    return mf.tod2([block, block[::-1]])


def camera_tod2_sample(kind):
    return mf.tod2([[Record(kind, 0, eye=(0.0, 150.0 + n, -400.0), target=(0.0, 100.0, 0.0), roll=0.1 * n, fov=0.8)]
                    for n in range(3)])


def samples():
    """(loose file, bytes) of each motion form."""
    return [
        ("samples/motions/fcvd_interpolations.bin", interpolation_sample()),
        ("samples/motions/fcvd_camera.bin", camera_fcvd_sample()),
        ("samples/motions/fcvd_family17.bin", family17_sample()),
        ("samples/motions/tod2_pose.bin", pose_tod2_sample()),
        ("samples/motions/tod2_camera6.bin", camera_tod2_sample(6)),
        ("samples/motions/tod2_camera7.bin", camera_tod2_sample(7)),
        ("samples/motions/tod2_camera8.bin", camera_tod2_sample(8)),
        ("samples/motions/fcsd.bin", mf.channel_header(b"FCSD", 3, 20)),
        ("samples/motions/fcvq.bin", mf.channel_header(b"FCVQ", 5, 40)),
    ]


# --- broken variants -------------------------------------------------------

def broken_variants():
    """(file, bytes, rule) of every damaged motion."""
    good = [Curve(mf.LINEAR, 0, 0, [(0, 0.0), (9, 1.0)]), Curve(mf.LINEAR, 1, 0, [(0, 0.0), (9, 1.0)])]

    def one(curve, frames=10):
        return mf.fcvd(frames, [curve])

    record = Record(2, 0, angles=(0.0, 0.0, 0.0))
    rows = [
        ("fcvd_curve_count_past_end.bin", mf.fcvd(10, good, curve_count=500),
         "FCVD curve count 500 in a file of 2 curves: the offset table runs past the file"),
        ("fcvd_curve_offset_past_end.bin", mf.fcvd(10, good, offset_shift=1000),
         "FCVD second curve placed 16000 bytes past the end of the file"),
        ("fcvd_key_distance_0.bin", one(Curve(mf.LINEAR, 0, 0, [(0, 0.0), (9, 1.0)], distance=0)),
         "FCVD key distance 0: the key walk never moves"),
        ("fcvd_last_key_short.bin", one(Curve(mf.LINEAR, 0, 0, [(0, 0.0), (5, 1.0)])),
         "FCVD curve's last key at frame 5 of a 10-frame motion (must reach frame 9)"),
        ("fcvd_quadratic_no_piece.bin", one(Curve(mf.QUADRATIC, 6, 0, [])),
         "FCVD quadratic curve with 0 pieces"),
        ("fcvd_piece_count_past_end.bin", one(Curve(mf.QUADRATIC, 6, 0, [(9, 1.0, 0.0, 0.0)], piece_count=100000)),
         "FCVD quadratic curve says 100000 pieces, the file holds 1"),
        ("fcvd_interpolation_4.bin", one(Curve(4, 0, 0, [(0, 0.0), (9, 1.0)])),
         "FCVD curve interpolation 4 (0-3 exist)"),
        ("fcvd_channel_99.bin", one(Curve(mf.LINEAR, 99, 0, [(0, 0.0), (9, 1.0)])),
         "FCVD curve channel 99"),
        ("fcvd_family17_target_3.bin", one(Curve(mf.LINEAR, 17, 3, [(0, 0.0), (9, 1.0)])),
         "FCVD channel 17 with target 3 (codes 17-19 and 23-25 take targets 0-2)"),
        ("tod2_frame_count_0.bin", mf.tod2([]), "TOD2 frame count 0"),
        ("tod2_block_offset_past_end.bin", mf.tod2([[record], [record]], block_shift=1000),
         "TOD2 second block placed 16000 bytes past the end of the file"),
        ("tod2_record_count_past_block.bin", mf.tod2([mf.frame_block([record], record_count=5000)]),
         "TOD2 block says 5000 records, holds 1"),
        ("tod2_record_size_0.bin", mf.tod2([[Record(2, 0, size=0, angles=(0.0, 0.0, 0.0)), record]]),
         "TOD2 record of size 0: the record walk never moves"),
        ("tod2_record_type_5.bin", mf.tod2([[Record(5, 0), record]]), "TOD2 record type 5 (does not occur)"),
        ("tod2_relocated_set.bin", mf.tod2([[record], [record]], relocated=1),
         "TOD2 relocated byte 0x10 is 1 in the file: offsets would be taken for addresses"),
        ("fcsd_cut_12.bin", mf.channel_header(b"FCSD", 3, 20)[:12], "FCSD header cut to 12 bytes"),
        ("fcvq_cut_12.bin", mf.channel_header(b"FCVQ", 5, 40)[:12], "FCVQ header cut to 12 bytes"),
    ]
    return [("broken/motions/" + name, data, rule) for name, data, rule in rows]


# --- the module ------------------------------------------------------------

def loose_path(resource_id):
    """Where a kit motion is also written loose, for the client's tests to
    compare with what the file source returns."""
    return "samples/motions/kit/%08x.bin" % resource_id


def write(out, ctx, broken):
    tables = static_tables.load()
    motions, faults = kit_motions(tables)
    faults = tables.check() + faults
    if faults and not broken:
        refuse(faults)
    for f in faults:
        ctx.note_broken("(kit)", f)
    for resource_id, data in motions:
        ctx.pack(resource_id, data, PACKAGE)
        ctx.write_file(loose_path(resource_id), data)
    for rel, data in samples():
        ctx.write_file(rel, data)
    if broken:
        for rel, data, rule in broken_variants():
            ctx.write_file(rel, data)
            ctx.note_broken(rel, rule)


def bench_motions():
    """1,000 motions for the readers' benchmarks: walks and idles of body 0,
    alternating forms."""
    out = []
    for k in range(BENCH_MOTION_COUNT):
        n = BENCH_FILE_BASE + k
        data = walk_fcvd(0, k % 997) if k % 2 == 0 else run_tod2(0, k % 997)
        out.append((kit.body_motion_id(n), data))
    return out


def write_bench(out, ctx):
    for resource_id, data in bench_motions():
        ctx.pack(resource_id, data, BENCH_PACKAGE)
