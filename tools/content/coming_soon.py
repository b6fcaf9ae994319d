"""The stage-order rule: the coming-soon stage (the developer at work, ComingSoonDev) plays last in every
stage order, the authored one and each remote one; anywhere else it would tell the player that no stage
follows while stages still do. `quorl validate` checks the same on the written scene
(app/coming_soon_check.h).
"""
COMING_SOON = "coming_soon"


def coming_soon_last(order):
    """`order` with the coming-soon stage moved to the end (an order that swaps neighbours keeps it last)."""
    if COMING_SOON not in order:
        return list(order)
    return [k for k in order if k != COMING_SOON] + [COMING_SOON]


def check_coming_soon_last(orders):
    """Refuses (SystemExit) any stage order in which the coming-soon stage is not last."""
    for i, order in enumerate(orders):
        if COMING_SOON in order and order[-1] != COMING_SOON:
            raise SystemExit("coming_soon: stage order %d puts %r at %d of %d; it must be last"
                             % (i, COMING_SOON, order.index(COMING_SOON) + 1, len(order)))
