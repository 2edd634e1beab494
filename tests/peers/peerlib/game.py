"""The game server: a server instance whose connections play at one table.

GameServerInstance is a ServerInstance whose behaviour hands every decoded
request to its Table (table.py) and sends what the table says at once, in
order. The connection's script still rules where it names a request: a rule
for an id (or "*") answers instead of the table (a failed or a late reply, a
close, a reset), and a rule with "action": "game" lets the table answer after
the rule's delay_ms. Greeting, pushes and send options work as for any
scripted server.
"""

import asyncio

from .server import Behaviour, ServerInstance
from .table import Table


class AsyncClock:
    """The table's clock on the event loop."""

    def __init__(self, on_error):
        self.loop = asyncio.get_running_loop()
        self.on_error = on_error

    def now(self):
        return self.loop.time()

    def later(self, seconds, fn):
        def run():
            try:
                fn()
            except Exception as e:        # a fault of the table must not stop the hub
                self.on_error('timer failed: %r' % (e,))
        return self.loop.call_later(max(0.0, seconds), run)


class ConnectionIO:
    """How the table reaches the client connections."""

    def push(self, conn, msg_id, body):
        if not conn.send_now([0, msg_id, 0, 0, 0, 0], body):
            conn.note_event('push %d dropped: the connection has ended' % msg_id)

    @staticmethod
    def name(conn):
        return conn.index


class GameBehaviour(Behaviour):
    def __init__(self, instance):
        self.instance = instance

    async def on_message(self, conn, msg):
        script = conn.script
        if script.names(msg.id):
            rule = script.rule_for(msg.id)
            if rule.get('action') != 'game':
                await conn.apply_rule(rule, msg)
                return
            if rule.get('delay_ms'):
                await asyncio.sleep(rule['delay_ms'] / 1000)
        if not conn.open:
            return

        def reply(code, body):
            if msg.reply_wanted and conn.open:
                conn.send_now([0, code, 0, 0, 0, 0], body, kind=2, seq=msg.seq)
                msg.server_us = conn.server_time_us(msg)

        self.instance.table.handle(conn, msg.id, msg.data, reply)

    def on_close(self, conn):
        self.instance.table.closed(conn)


class GameServerInstance(ServerInstance):
    """A game server for one table."""

    def __init__(self, name, key, roster=None, config=None):
        super().__init__(name, key, GameBehaviour(self))
        self.roster_data = roster
        self.config_data = config
        self.table = self._new_table()

    def _new_table(self):
        table = Table(self.roster_data, self.config_data, ConnectionIO(),
                      AsyncClock(lambda text: self.table.error(text)), self.changed)
        return table

    def clear(self):
        """Back to a fresh table, as after start (the scripts too)."""
        super().clear()
        for t in self.table.timers:
            if t:
                t.cancel()
        self.table = self._new_table()

    def shutdown(self):
        super().shutdown()
        for t in self.table.timers:
            if t:
                t.cancel()
