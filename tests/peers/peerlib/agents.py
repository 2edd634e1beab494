"""Windows helper programs on the control channel: the test lobby and the
fake client connect to the hub's control port, say hello, and from then on
the connection is theirs: they report events and the hub sends them
commands, each answered once.

    helper -> hub   {"cmd": "agent_hello", "kind": "lobby", "pid": 12, ...}
    hub -> helper   {"ok": true, "agent": "a3"}
    hub -> helper   {"do": "send", "id": 7, ...}
    helper -> hub   {"re": 7, "ok": true, ...}
    helper -> hub   {"event": "gamewnd", "wparam": 65602, ...}

Texts that leave Windows travel as UTF-8 JSON strings, and byte-exact ones
(command lines, records) as hex beside them.
"""

import asyncio
import itertools
import json
import time

from .instance import PeerInstance
from .server import ScriptError


class Agent(PeerInstance):
    """One connected helper: its hello, its events and its pending commands."""

    _ids = itertools.count(1)

    def __init__(self, name, hello, writer, log=None):
        super().__init__(name)
        self.kind = str(hello.get('kind', ''))
        self.pid = hello.get('pid', 0)
        self.hwnd = hello.get('hwnd', 0)
        # the token its launcher handed it: unique to this start of the program
        self.launch_token = str(hello.get('launch_token') or '')
        self.serial = 0               # the hub's count of hellos, this one's included
        self.hello = hello
        self.writer = writer
        self.log = log or (lambda text: None)
        self.began = time.monotonic()
        self.events = []
        self.pending = {}
        self.open = True
        self.transform = None         # the owner's hook: an incoming event before it is kept
        self.on_event = None          # the owner's hook, called with each kept event
        self.add_event(dict(hello, event='hello'))

    def add_event(self, ev):
        ev = dict(ev)
        ev.pop('cmd', None)
        ev['kind'] = ev.pop('event', ev.get('kind', ''))
        ev['t'] = round(time.monotonic() - self.began, 3)
        ev['index'] = len(self.events)
        self.events.append(ev)
        self.changed()
        return ev

    async def run(self, reader):
        """Reads the helper's lines until it goes; the hub calls it after the hello."""
        try:
            while True:
                line = await reader.readline()
                if not line:
                    break
                if not line.strip():
                    continue
                try:
                    msg = json.loads(line)
                except ValueError:
                    self.log('agent %s sent no JSON: %r' % (self.name, line[:200]))
                    continue
                if not isinstance(msg, dict):
                    continue
                if 're' in msg:
                    fut = self.pending.pop(msg['re'], None)
                    if fut is not None and not fut.done():
                        fut.set_result(msg)
                    continue
                ev = self.add_event(self.transform(msg) if self.transform else msg)
                if self.on_event is not None:
                    try:
                        self.on_event(ev)
                    except Exception as e:      # a fault of a reaction must not end the link
                        self.log('agent %s: reaction to %s failed: %r' % (self.name, ev['kind'], e))
        except (ConnectionError, asyncio.IncompleteReadError):
            pass
        finally:
            self.open = False
            for fut in self.pending.values():
                if not fut.done():
                    fut.set_exception(ScriptError('agent %s has gone' % self.name))
            self.pending.clear()
            self.add_event({'event': 'gone'})
            try:
                self.writer.close()
            except Exception:
                pass

    async def call(self, do, timeout_ms=15000, **fields):
        """Sends a command and waits for its answer; a refusal or silence raises."""
        if not self.open:
            raise ScriptError('agent %s has gone' % self.name)
        cid = next(self._ids)
        fut = asyncio.get_running_loop().create_future()
        self.pending[cid] = fut
        msg = dict(fields, do=do, id=cid)
        self.writer.write((json.dumps(msg) + '\n').encode())
        try:
            await self.writer.drain()
            answer = await asyncio.wait_for(fut, timeout_ms / 1000)
        except asyncio.TimeoutError:
            raise ScriptError('agent %s did not answer %s within %d ms' % (self.name, do, timeout_ms))
        except (ConnectionError, OSError):
            raise ScriptError('agent %s has gone' % self.name)
        finally:
            self.pending.pop(cid, None)
        if not answer.get('ok', False):
            raise ScriptError('agent %s refused %s: %s' % (self.name, do, answer.get('error', '?')))
        answer = dict(answer)
        answer.pop('re', None)
        return answer

    def matching(self, kind=None, where=None, since=0):
        """Events of a kind (any when None) whose fields equal those of where."""
        out = []
        for ev in self.events[since:]:
            if kind is not None and ev['kind'] != kind:
                continue
            if where and any(ev.get(k) != v for k, v in where.items()):
                continue
            out.append(ev)
        return out

    def to_json(self):
        return {'agent': self.name, 'kind': self.kind, 'pid': self.pid, 'hwnd': self.hwnd,
                'launch_token': self.launch_token, 'open': self.open, 'events': len(self.events)}

    def shutdown(self):
        if self.open:
            try:
                self.writer.write((json.dumps({'do': 'quit', 'id': 0}) + '\n').encode())
                self.writer.close()
            except Exception:
                pass


async def wait_events(agent, kind, where, count, since, timeout_ms):
    """(done, entries): waits until count events of the kind match."""
    ok = await agent.wait_for(
        lambda: len(agent.matching(kind, where, since)) >= count or
        (not agent.open and kind != 'gone'), timeout_ms)
    entries = agent.matching(kind, where, since)
    return ok and len(entries) >= count, entries
