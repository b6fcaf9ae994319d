"""The memory order of the stages: a stage that reads a key an earlier stage writes (where a candle was lit,
which sauce was picked) must come after its writer, and every key has exactly one writer.

    uses = {key: memory_keys(template) for each stage}
    problems(order, uses)  -> the faults of one order, each naming the key and the stages
    require(order, uses, what) stops the build on any

The keys are read from the targets' authored fields, whatever the target type: `prefMemoryKey` and
`choosePrefKey` write; `rememberable[].prefKey`, `memoryCandleLights[].prefKey` and `chosen[].chosenPrefKey`
read. `quorl validate` makes the same check on every stage order of the game scene.
"""

WRITE_FIELDS = ("prefMemoryKey", "choosePrefKey")
READ_LISTS = {"rememberable": "prefKey", "memoryCandleLights": "prefKey", "chosen": "chosenPrefKey"}

# The uses of the stages of this build, set by main before the scene's orders are made.
USES = {}


def use(uses):
    USES.clear()
    USES.update(uses)


def memory_keys(template):
    """(written keys, read keys) of every component in a stage template."""
    writes, reads = set(), set()

    def walk(o):
        for c in o.get("components", []):
            for f in WRITE_FIELDS:
                if c.get(f):
                    writes.add(c[f])
            for f, key_field in READ_LISTS.items():
                for entry in c.get(f, []):
                    if entry.get(key_field):
                        reads.add(entry[key_field])
        for child in o.get("children", []):
            walk(child)

    walk(template)
    return writes, reads


def problems(order, uses=None):
    """The faults of `order` (stage names): a key written by two stages, a key read but written by none, a key
    read before its writer."""
    uses = USES if uses is None else uses
    writer = {}
    out = []
    for stage in order:
        for key in sorted(uses.get(stage, (set(), set()))[0]):
            if key in writer:
                out.append('key "%s" is written by two stages: %s and %s' % (key, writer[key], stage))
            else:
                writer[key] = stage
    position = {stage: i for i, stage in enumerate(order)}
    for stage in order:
        for key in sorted(uses.get(stage, (set(), set()))[1]):
            if key not in writer:
                out.append('stage %s reads key "%s", which no stage writes' % (stage, key))
            elif position[writer[key]] > position[stage]:
                out.append('stage %s reads key "%s" before stage %s writes it' % (stage, key, writer[key]))
    return out


def require(order, uses, what):
    found = problems(order, uses)
    if found:
        raise SystemExit("stage order %s: %s" % (what, "; ".join(found)))
