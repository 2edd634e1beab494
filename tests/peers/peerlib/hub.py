"""The hub: one process that holds every scripted server and proxy, the
listening ports they use, and the control channel that drives them.

Listening ports are slots. A slot keeps its socket for the hub's whole life
and hands each accepted connection to the instance that owns it at that
moment, so a pool of slots can be known in advance (the HTTP proxy must be
told which target ports it may connect to) and still be given to private
server instances on demand.
"""

import asyncio
import json
import os
import time

from .agents import Agent
from .game import GameServerInstance
from .instance import PeerInstance
from .lobby import LobbyInstance
from .proxy import ProxyInstance
from .server import ScriptError, ServerInstance


class Slot:
    def __init__(self, hub):
        self.hub = hub
        self.owner = None
        self.server = None
        self.port = 0

    async def listen(self, host='127.0.0.1', port=0):
        self.server = await asyncio.start_server(self._accept, host, port)
        self.port = self.server.sockets[0].getsockname()[1]
        return self

    async def _accept(self, reader, writer):
        owner = self.owner
        if owner is None:
            writer.close()
            return
        try:
            await owner.accept(reader, writer)
        except Exception as e:     # a broken script must not take the hub down
            self.hub.log('connection on %d ended: %r' % (self.port, e))
            try:
                writer.close()
            except Exception:
                pass


class Hub:
    def __init__(self, key, pool_size=24, aliases=None, log=None):
        self.key = key
        self.pool_size = pool_size
        self.aliases = dict(aliases or {})
        self.log = log or (lambda text: None)
        self.servers = {}
        self.proxies = {}
        self.pool = []
        self.lobbies = {}
        self.agents = {}          # every helper program that said hello, by name
        self.agent_news = PeerInstance('agents')   # wakes those waiting for a hello
        self.hellos = 0           # hellos said so far (each agent's place among them)
        self.launches = {}        # process id -> hellos said before its newest start
        self.launch_count = 0
        self.counter = 0
        self.control = None
        self.control_port = 0
        self.stopping = asyncio.Event()

    async def start(self, main=None, main_port=0, control_port=0, proxy=True):
        """Listens: the shared server "main" (a plain scripted server unless
        another instance is given, on main_port or a free port), the shared
        proxy, the pool and the control channel."""
        main = main or ServerInstance('main', self.key)
        main.port = (await self._slot(main, main_port)).port
        self.servers['main'] = main
        if proxy:
            shared = ProxyInstance('proxy', 'auto', self.aliases)
            shared.port = (await self._slot(shared)).port
            self.proxies['proxy'] = shared
        for _ in range(self.pool_size):
            self.pool.append(await Slot(self).listen())
        self.control = await asyncio.start_server(self._control, '127.0.0.1', control_port,
                                                  limit=1 << 22)
        self.control_port = self.control.sockets[0].getsockname()[1]

    async def _slot(self, owner, port=0):
        slot = await Slot(self).listen(port=port)
        slot.owner = owner
        owner.slot = slot
        return slot

    def pool_ports(self):
        return [s.port for s in self.pool]

    async def new_server(self, key=None):
        self.counter += 1
        return await self._private(ServerInstance('s%d' % self.counter,
                                                  self.key if key is None else key))

    async def new_game(self, key=None, roster=None, config=None):
        self.counter += 1
        return await self._private(GameServerInstance('g%d' % self.counter,
                                                      self.key if key is None else key,
                                                      roster, config))

    async def _private(self, inst):
        """A private instance on a free slot of the pool (or a port of its own)."""
        free = [s for s in self.pool if s.owner is None]
        if free:
            slot = free[0]
            slot.owner = inst
            inst.slot = slot
        else:
            slot = await self._slot(inst)
        inst.port = slot.port
        self.servers[inst.name] = inst
        return inst

    async def new_proxy(self, mode, aliases=None):
        self.counter += 1
        al = dict(self.aliases)
        al.update(aliases or {})
        inst = ProxyInstance('p%d' % self.counter, mode, al)
        inst.port = (await self._slot(inst)).port
        self.proxies[inst.name] = inst
        return inst

    def new_lobby(self, key, **fields):
        self.counter += 1
        inst = LobbyInstance(self, 'l%d' % self.counter, key, **fields)
        self.lobbies[inst.name] = inst
        return inst

    def new_launch_token(self):
        """A token for one start of a program, which the launcher hands it (the
        environment variable DORQ_LAUNCH_TOKEN) and the program says in its
        hello: unlike a process id, which Wine hands out again soon, no other
        start of this hub's life has it."""
        self.launch_count += 1
        return 'run%d-%s' % (self.launch_count, os.urandom(4).hex())

    def note_launch(self, pid, hellos_before):
        """A program was started with that process id, after hellos_before
        hellos: an agent of that id that said hello earlier is another program."""
        if isinstance(pid, int) and pid:
            self.launches[pid] = max(hellos_before, self.launches.get(pid, 0))

    def find_agent(self, name=None, pid=None, launch_token=None):
        """The agent of that name, or the one whose hello carried that launch
        token (also once it has gone); by process id only one still connected
        that said hello after the newest start of that id the hub knows of, the
        newest such."""
        if name is not None:
            return self.agents.get(name)
        if launch_token is not None:
            if not launch_token:
                return None
            found = [a for a in self.agents.values() if a.launch_token == launch_token]
            return found[-1] if found else None
        after = self.launches.get(pid, 0)
        found = [a for a in self.agents.values() if a.pid == pid and a.open and a.serial > after]
        return found[-1] if found else None

    async def _agent(self, hello, reader, writer):
        """A helper program's connection: its hello binds it (a lobby program
        to the lobby instance it names), then it is the agent's until it goes."""
        self.counter += 1
        self.hellos += 1
        agent = Agent('a%d' % self.counter, hello, writer, self.log)
        agent.serial = self.hellos
        try:
            if agent.kind == 'lobby':
                lobby = self.lobbies.get(hello.get('name'))
                if lobby is None:
                    raise ScriptError('no lobby %r is waiting for its program' % (hello.get('name'),))
                lobby.attach(agent)
        except ScriptError as e:
            writer.write((json.dumps({'ok': False, 'error': str(e)}) + '\n').encode())
            await writer.drain()
            writer.close()
            return
        self.agents[agent.name] = agent
        self.agent_news.changed()
        writer.write((json.dumps({'ok': True, 'agent': agent.name}) + '\n').encode())
        await writer.drain()
        try:
            await agent.run(reader)
        finally:
            self.agent_news.changed()

    def release(self, inst):
        """Ends a private instance: its connections close and its port goes
        back to the pool (or stops listening)."""
        inst.shutdown()
        slot = inst.slot
        slot.owner = None
        if slot not in self.pool:
            slot.server.close()
        self.servers.pop(inst.name, None)
        self.proxies.pop(inst.name, None)

    def release_lobby(self, inst):
        inst.shutdown()
        self.lobbies.pop(inst.name, None)

    async def _control(self, reader, writer):
        from .control import ControlSession
        session = ControlSession(self)
        try:
            while True:
                line = await reader.readline()
                began = time.perf_counter()
                if not line:
                    break
                if not line.strip():
                    continue
                request = None
                try:
                    request = json.loads(line)
                    if not isinstance(request, dict):
                        raise ScriptError('a command is a JSON object')
                    if request.get('cmd') == 'agent_hello' and session.fresh():
                        await self._agent(request, reader, writer)
                        return
                    answer = await session.handle(request)
                except (ScriptError, ValueError, KeyError, TypeError) as e:
                    answer = {'ok': False, 'error': '%s' % (e,)}
                except (ConnectionError, OSError) as e:    # the client's connection, not ours
                    answer = {'ok': False, 'error': 'connection failed: %r' % (e,)}
                except Exception as e:
                    self.log('control command %r failed: %r' % (line[:200], e))
                    answer = {'ok': False, 'error': 'internal error: %r' % (e,)}
                if isinstance(request, dict) and request.get('timed'):
                    # the hub's own time for this command, for the benchmarks'
                    # plain TCP baseline (the answer's encoding is not in it)
                    answer['server_us'] = round((time.perf_counter() - began) * 1e6, 1)
                writer.write((json.dumps(answer) + '\n').encode())
                await writer.drain()
                if answer.get('stopping'):
                    self.stopping.set()
        except (ConnectionError, asyncio.IncompleteReadError):
            pass
        finally:
            session.close()
            writer.close()

    def shutdown(self):
        for inst in list(self.servers.values()) + list(self.proxies.values()):
            inst.shutdown()
        for inst in list(self.lobbies.values()):
            inst.shutdown()
        for agent in list(self.agents.values()):
            agent.shutdown()
