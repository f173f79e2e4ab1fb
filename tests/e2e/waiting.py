"""Waiting on conditions with a time limit, and the failure that names what was not reached."""

import time

POLL_INTERVAL = 0.05


class E2EFailure(Exception):
    """A condition of the end-to-end run was not met; the message names it."""


def wait_for(condition, timeout, what, still_possible=None):
    """Polls condition until it returns a true value and returns that value.

    Fails after timeout seconds, or at once when still_possible() returns a text saying why the
    condition can no longer be reached (e.g. the program has ended)."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if still_possible is not None:
            reason = still_possible()
            if reason:
                raise E2EFailure(f"{what}: not reached, {reason}")
        if time.monotonic() >= deadline:
            raise E2EFailure(f"{what}: not reached within {timeout:g} s")
        time.sleep(POLL_INTERVAL)
