"""What every listening peer has: a default script and one-shot scripts for the
next connections, the connections it has had, and a way for control commands to
wait until something about them becomes true."""

import asyncio


class PeerInstance:
    def __init__(self, name):
        self.name = name
        self.default = {}
        self.queue = []
        self.connections = []
        self.cond = asyncio.Condition()
        self.port = 0
        self._tasks = set()

    def changed(self):
        """Wakes every waiter; callable from code that is not a coroutine."""
        async def notify():
            async with self.cond:
                self.cond.notify_all()
        t = asyncio.ensure_future(notify())
        self._tasks.add(t)
        t.add_done_callback(self._tasks.discard)

    async def wait_for(self, predicate, timeout_ms):
        try:
            async with self.cond:
                await asyncio.wait_for(self.cond.wait_for(predicate), timeout_ms / 1000)
            return True
        except asyncio.TimeoutError:
            return False
