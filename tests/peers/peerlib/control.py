"""The control channel: one JSON object per line in, one per line out.

A control connection starts bound to the shared server "main" and the shared
scripted proxy "proxy". new_server and new_proxy make private instances that
belong to the connection: later commands go to the newest of them (or to the
one named by "server" / "proxy"), and they end when the connection closes, so
tests running side by side never see each other's traffic. README.md lists
the commands.
"""

from . import inifile, records as R
from .agents import wait_events
from .game import GameServerInstance
from .server import Script, ScriptError, _hex
from .proxy import ProxyScript


class ControlSession:
    def __init__(self, hub):
        self.hub = hub
        self.server_name = 'main'
        self.proxy_name = 'proxy'
        self.owned = []
        self.lobby_name = None
        self.lobbies = []
        self.used = False

    def fresh(self):
        """True before the session's first command."""
        return not self.used

    def close(self):
        for inst in self.owned:
            self.hub.release(inst)
        self.owned = []
        for inst in self.lobbies:
            self.hub.release_lobby(inst)
        self.lobbies = []

    def server(self, req):
        name = req.get('server', self.server_name)
        if name not in self.hub.servers:
            raise ScriptError('no server %r' % (name,))
        return self.hub.servers[name]

    def proxy(self, req):
        name = req.get('proxy', self.proxy_name)
        if name not in self.hub.proxies:
            raise ScriptError('no proxy %r' % (name,))
        return self.hub.proxies[name]

    async def handle(self, req):
        self.used = True
        cmd = req.get('cmd')
        fn = getattr(self, 'cmd_' + str(cmd), None)
        if fn is None:
            raise ScriptError('unknown command %r' % (cmd,))
        answer = await fn(req)
        answer.setdefault('ok', True)
        return answer

    # --- general ----------------------------------------------------------

    async def cmd_ping(self, req):
        return {}

    async def cmd_info(self, req):
        return {'key': self.hub.key.hex(), 'control_port': self.hub.control_port,
                'servers': {n: s.port for n, s in self.hub.servers.items()},
                'proxies': {n: p.port for n, p in self.hub.proxies.items()},
                'pool': self.hub.pool_ports()}

    async def cmd_shutdown(self, req):
        return {'stopping': True}

    # --- servers ----------------------------------------------------------

    async def cmd_new_server(self, req):
        key = _hex(req['key'], 'key') if 'key' in req else None
        if 'script' in req:
            Script(req['script'], b'')          # refuse a bad script now
        inst = await self.hub.new_server(key)
        if 'script' in req:
            inst.default = req['script']
        self.owned.append(inst)
        self.server_name = inst.name
        return {'server': inst.name, 'port': inst.port,
                'pooled': inst.port in self.hub.pool_ports()}

    async def cmd_new_game(self, req):
        """A private game server: roster, config, key, script (the default
        script of its connections), deal (the first deal)."""
        key = _hex(req['key'], 'key') if 'key' in req else None
        if 'script' in req:
            Script(req['script'], b'')
        inst = await self.hub.new_game(key, req.get('roster'), req.get('config'))
        self.owned.append(inst)
        if 'script' in req:
            inst.default = req['script']
        if 'deal' in req:
            inst.table.plan_deal(req['deal'])
        self.server_name = inst.name
        return {'server': inst.name, 'port': inst.port,
                'pooled': inst.port in self.hub.pool_ports()}

    async def cmd_use(self, req):
        if 'server' in req:
            self.server(req)
            self.server_name = req['server']
        if 'proxy' in req:
            self.proxy(req)
            self.proxy_name = req['proxy']
        return {}

    @staticmethod
    def _take_script(inst, script, one_shot):
        """A checked script for an instance: queued for its next connection
        (one-shot, in order), or the default of every connection without one."""
        if one_shot:
            inst.queue.append(script)
            return {'queued': len(inst.queue)}
        inst.default = script
        return {}

    async def cmd_script(self, req):
        srv = self.server(req)
        script = req.get('script', {})
        Script(script, srv.key)
        return self._take_script(srv, script, True)

    async def cmd_default(self, req):
        srv = self.server(req)
        script = req.get('script', {})
        Script(script, srv.key)
        return self._take_script(srv, script, False)

    async def cmd_clear(self, req):
        self.server(req).clear()
        return {}

    async def cmd_connections(self, req):
        return {'connections': [c.to_json() for c in self.server(req).connections]}

    def _conns(self, srv, req):
        which = req.get('conn', -1)
        if which == 'all':
            return srv.connections
        return [srv.connection(which)] if srv.connections or which != -1 else []

    async def cmd_received(self, req):
        srv = self.server(req)
        conns = self._conns(srv, req)
        msgs = [m.to_json() for c in conns for m in c.received]
        errors = [e for c in conns for e in c.errors]
        return {'messages': msgs, 'errors': errors}

    async def cmd_sent(self, req):
        """What the server sent on the connection(s): seq, kind, id, body."""
        srv = self.server(req)
        return {'messages': [dict(m, conn=c.index) for c in self._conns(srv, req) for m in c.sent]}

    async def cmd_timings(self, req):
        """The server's own time per answered request, in the order received:
        [seq, microseconds] (see Connection.server_time_us)."""
        srv = self.server(req)
        return {'timings': [[m.seq, m.server_us] for c in self._conns(srv, req)
                            for m in c.received if m.server_us is not None]}

    async def cmd_wait(self, req):
        """Waits until a condition holds: "connections": n accepted,
        "messages": n received on the connection, or "closed": the
        connection is no longer open."""
        srv = self.server(req)
        timeout = req.get('timeout_ms', 5000)
        if 'connections' in req:
            n = req['connections']
            ok = await srv.wait_for(lambda: len(srv.connections) >= n, timeout)
        elif 'messages' in req:
            n = req['messages']
            ok = await srv.wait_for(
                lambda: bool(srv.connections) and len(self._conns(srv, req)[0].received) >= n,
                timeout)
        elif 'closed' in req:
            ok = await srv.wait_for(
                lambda: bool(srv.connections) and not self._conns(srv, req)[0].open, timeout)
        else:
            raise ScriptError('wait for connections, messages or closed')
        answer = {'done': ok}
        if srv.connections:
            answer['connection'] = self._conns(srv, req)[0].to_json() if req.get('conn') != 'all' else None
        return answer

    async def cmd_push(self, req):
        srv = self.server(req)
        conn = srv.connection(req.get('conn'))
        message = {k: v for k, v in req.items() if k not in ('cmd', 'server', 'conn')}
        seq, n = await conn.push(message)
        return {'seq': seq, 'packets': n}

    async def cmd_send(self, req):
        srv = self.server(req)
        conn = srv.connection(req.get('conn'))
        await conn.write(_hex(req.get('hex'), 'hex'), req.get('chunk', 0),
                         req.get('chunk_delay_ms', 0))
        return {}

    async def cmd_close(self, req):
        srv = self.server(req)
        conn = srv.connection(req.get('conn'))
        how = req.get('how', 'fin')
        if how not in ('fin', 'rst'):
            raise ScriptError('how is fin or rst')
        return {'closed': conn.close(how)}

    # --- game servers -----------------------------------------------------

    def game(self, req):
        srv = self.server(req)
        if not isinstance(srv, GameServerInstance):
            raise ScriptError('server %r is no game server' % srv.name)
        return srv

    async def cmd_game(self, req):
        """The table's state; "since": N gives the log from entry N on."""
        return self.game(req).table.state(req.get('since', 0))

    async def cmd_game_config(self, req):
        fields = {k: v for k, v in req.items() if k not in ('cmd', 'server', 'timed')}
        self.game(req).table.configure(fields)
        return {'config': self.game(req).table.config.to_json()}

    async def cmd_game_deal(self, req):
        fields = {k: v for k, v in req.items() if k not in ('cmd', 'server', 'timed')}
        self.game(req).table.plan_deal(fields)
        return {}

    async def cmd_game_ready(self, req):
        self.game(req).table.make_ready(req.get('chairs', []))
        return {}

    async def cmd_game_act(self, req):
        table = self.game(req).table
        table.act(req.get('chair'), req.get('cards'), bool(req.get('pass')))
        return {'turn': table.turn, 'must_lead': table.must_lead, 'phase': table.phase}

    async def cmd_game_hint(self, req):
        """A play for the chair whose turn it is (a client's, for a driver that
        plays it through the client's window): its ids, or null to pass."""
        table = self.game(req).table
        ids = table.hint(req.get('chair'))
        return {'ids': ids, 'turn': table.turn, 'must_lead': table.must_lead, 'phase': table.phase}

    async def cmd_game_push(self, req):
        """A notification built from its fields (or "body" hex, "ints") to
        "to": "all" (every entered connection), "players", "watchers",
        {"chair": c}, {"user": id} or {"conn": n}."""
        srv = self.game(req)
        table = srv.table
        msg_id = req.get('id')
        if not isinstance(msg_id, int):
            raise ScriptError('game_push needs the notification id')
        body = build_record(msg_id, req)
        to = req.get('to', 'all')
        members = list(table.members.values())
        if to == 'all':
            conns = [m.conn for m in members]
        elif to in ('players', 'watchers'):
            conns = [m.conn for m in members if m.watcher == (to == 'watchers')]
        elif isinstance(to, dict) and 'chair' in to:
            conns = [table.seats[to['chair']]] if to['chair'] in (0, 1, 2, 3) else []
            conns = [c for c in conns if c is not None]
        elif isinstance(to, dict) and 'user' in to:
            conns = [m.conn for m in members if m.user == to['user']]
        elif isinstance(to, dict) and 'conn' in to:
            conns = [srv.connection(to['conn'])]
        else:
            raise ScriptError('to is all, players, watchers, {chair}, {user} or {conn}')
        for conn in conns:
            table.io.push(conn, msg_id, body)
        table.note('pushed', id=msg_id, to=[c.index for c in conns], body=body.hex())
        return {'sent': len(conns), 'body': body.hex()}

    async def cmd_game_wait(self, req):
        """Waits until every condition given holds: phase, turn, games (at
        least), started (at least), round (at least), ready (these chairs),
        members (at least), log (an entry kind) with count (at least, 1)."""
        srv = self.game(req)
        known = {'phase', 'turn', 'games', 'started', 'round', 'ready', 'members', 'log', 'count'}
        conds = {k: v for k, v in req.items() if k in known}
        if not conds:
            raise ScriptError('game_wait for %s' % ', '.join(sorted(known)))

        def entries():
            return [e for e in srv.table.log if e['kind'] == conds.get('log')]

        def holds():
            t = srv.table
            return (('phase' not in conds or t.phase == conds['phase'])
                    and ('turn' not in conds or t.turn == conds['turn'])
                    and ('games' not in conds or t.games >= conds['games'])
                    and ('started' not in conds or t.started >= conds['started'])
                    and ('round' not in conds or t.round >= conds['round'])
                    and ('ready' not in conds or set(conds['ready']) <= set(t.ready))
                    and ('members' not in conds or len(t.members) >= conds['members'])
                    and ('log' not in conds or len(entries()) >= conds.get('count', 1)))
        ok = await srv.wait_for(holds, req.get('timeout_ms', 5000))
        t = srv.table
        answer = {'done': ok, 'phase': t.phase, 'turn': t.turn, 'must_lead': t.must_lead,
                  'games': t.games, 'started': t.started, 'round': t.round,
                  'ready': sorted(t.ready), 'log_size': len(t.log)}
        if 'log' in conds:
            answer['entries'] = entries()
        return answer

    # --- proxies ----------------------------------------------------------

    async def cmd_new_proxy(self, req):
        aliases = req.get('aliases', {})
        if not isinstance(aliases, dict):
            raise ScriptError('aliases map names to loopback addresses')
        inst = await self.hub.new_proxy(req.get('mode', 'auto'), aliases)
        if 'script' in req:
            ProxyScript(req['script'], inst.mode)
            inst.default = req['script']
        self.owned.append(inst)
        self.proxy_name = inst.name
        return {'proxy': inst.name, 'port': inst.port}

    async def cmd_proxy_script(self, req):
        p = self.proxy(req)
        script = req.get('script', {})
        ProxyScript(script, p.mode)
        return self._take_script(p, script, True)

    async def cmd_proxy_default(self, req):
        p = self.proxy(req)
        script = req.get('script', {})
        ProxyScript(script, p.mode)
        return self._take_script(p, script, False)

    async def cmd_proxy_log(self, req):
        return {'connections': [c.to_json() for c in self.proxy(req).connections]}

    async def cmd_proxy_wait(self, req):
        """Waits until n proxy connections have got past their handshake
        (replied, relaying or ended)."""
        p = self.proxy(req)
        n = req.get('connections', 1)
        ok = await p.wait_for(
            lambda: sum(1 for c in p.connections if c.log['result'] != 'open') >= n,
            req.get('timeout_ms', 5000))
        return {'done': ok, 'connections': [c.to_json() for c in p.connections]}

    async def cmd_proxy_clear(self, req):
        self.proxy(req).clear()
        return {}


    # --- the test lobby ---------------------------------------------------

    def lobby(self, req):
        name = req.get('lobby', self.lobby_name)
        if name not in self.hub.lobbies:
            raise ScriptError('no lobby %r' % (name,))
        return self.hub.lobbies[name]

    async def cmd_new_lobby(self, req):
        """A test lobby: key (hex) or ini (the client's dorq.ini, [KEYS]
        LobbyKey; a Z:\\ path is read as the Linux path it stands for),
        server (a game server: its roster and port) or roster, client (the
        program to start), address, port, config, keep (outlives this
        control connection)."""
        if 'key' in req:
            key = _hex(req['key'], 'key')
        elif 'ini' in req:
            try:
                key = inifile.read_key(req['ini'], 'KEYS', 'LobbyKey')
            except ValueError as e:
                raise ScriptError(str(e))
        else:
            raise ScriptError('new_lobby needs the lobby key: key or ini')
        server = None
        if 'server' in req:
            server = self.server({'server': req['server']})
            if not isinstance(server, GameServerInstance):
                raise ScriptError('server %r is no game server' % server.name)
        inst = self.hub.new_lobby(key, server=server, roster=req.get('roster'),
                                  client=req.get('client', ''),
                                  address=req.get('address', '127.0.0.1'),
                                  port=req.get('port'), config=req.get('config'))
        if not req.get('keep'):
            self.lobbies.append(inst)
        self.lobby_name = inst.name
        return {'lobby': inst.name, 'control_port': self.hub.control_port}

    async def cmd_lobby_info(self, req):
        return self.lobby(req).to_json()

    async def cmd_lobby_config(self, req):
        from .lobby import merge_config
        inst = self.lobby(req)
        fields = {k: v for k, v in req.items() if k not in ('cmd', 'lobby', 'timed')}
        inst.config = merge_config(inst.config, fields)
        if 'gamewnd_delay_ms' in fields and inst.agent is not None and inst.agent.open:
            await inst.agent.call('config', gamewnd_delay_ms=inst.config['gamewnd_delay_ms'])
        return {'config': inst.config}

    async def cmd_lobby_wait(self, req):
        return await self.lobby(req).wait(req)

    async def cmd_lobby_events(self, req):
        inst = self.lobby(req)
        if inst.agent is None:
            return {'events': []}
        return {'events': inst.agent.matching(req.get('event'), req.get('where'),
                                              req.get('since', 0))}

    async def cmd_lobby_launch(self, req):
        return await self.lobby(req).launch(req)

    async def cmd_lobby_send(self, req):
        """A record to a window: type with its fields (or hex), to (a window
        value, default the newest frame), mode, cut, key, timeout_ms."""
        from .lobby import check_answer, shape_payload
        inst = self.lobby(req)
        dtype, plain = inst.payload_for(req)
        opts = {k: req[k] for k in ('mode', 'cut', 'key', 'patch', 'extra', 'length',
                                    'watchers', 'players') if k in req}
        check_answer(opts, 'lobby_send')
        plain = shape_payload(plain, opts)
        ev = await inst.send(dtype, req.get('to'), plain, opts, 'command',
                             req.get('timeout_ms', 5000))
        return {'sent': ev}

    async def cmd_lobby_press(self, req):
        return await self.lobby(req).press(req)

    async def cmd_lobby_boxes(self, req):
        return await self.lobby(req).require().call('boxes')

    async def cmd_lobby_destroy(self, req):
        return await self.lobby(req).require().call('destroy')

    async def cmd_lobby_post(self, req):
        """A window message from the lobby's program: to, msg, wparam, lparam,
        send (SendMessageTimeout instead of PostMessage)."""
        inst = self.lobby(req)
        fields = {k: req[k] for k in ('msg', 'wparam', 'lparam', 'send', 'timeout_ms') if k in req}
        return await inst.require().call('post', to=inst.target(req.get('to')), **fields)

    async def cmd_lobby_cmdline(self, req):
        return await self.lobby(req).require().call('cmdline', pid=req.get('pid', 0))

    async def cmd_lobby_windows(self, req):
        return await self.lobby(req).require().call('windows', **{
            k: req[k] for k in ('class', 'pid') if k in req})

    async def cmd_lobby_quit(self, req):
        inst = self.lobby(req)
        if inst.agent is not None and inst.agent.open:
            await inst.agent.call('quit')
            await inst.agent.wait_for(lambda: not inst.agent.open, req.get('timeout_ms', 10000))
        return {'gone': inst.agent is None or not inst.agent.open}

    # --- helper programs (the fake client, and the lobby's program) ------------

    def find_agent(self, req):
        return self.hub.find_agent(req.get('agent'), req.get('pid'), req.get('launch_token'))

    def agent(self, req):
        a = self.find_agent(req)
        if a is None:
            raise ScriptError('no agent %r' % (req.get('agent', req.get('launch_token', req.get('pid'))),))
        return a

    async def cmd_agents(self, req):
        return {'agents': [a.to_json() for a in self.hub.agents.values()]}

    async def cmd_agent_wait(self, req):
        """Waits for a helper program (agent, launch_token or pid) to say hello,
        then for an event of it as lobby_wait does (no event: the hello is enough)."""
        news = self.hub.agent_news
        timeout = req.get('timeout_ms', 10000)
        ok = await news.wait_for(lambda: self.find_agent(req) is not None, timeout)
        if not ok:
            return {'done': False, 'entries': []}
        a = self.agent(req)
        if 'event' not in req:
            return {'done': True, 'agent': a.to_json(), 'entries': [a.events[0]]}
        done, entries = await wait_events(a, req['event'], req.get('where'), req.get('count', 1),
                                          req.get('since', 0), timeout)
        return {'done': done, 'agent': a.to_json(), 'entries': entries}

    async def cmd_agent_events(self, req):
        a = self.agent(req)
        return {'agent': a.to_json(),
                'events': a.matching(req.get('event'), req.get('where'), req.get('since', 0))}

    async def cmd_agent_cmd(self, req):
        """A command to a helper program: do, its fields, timeout_ms. An answer
        that names a started process (a relaunch) marks that process id: agents
        of it that said hello before are not taken for it."""
        a = self.agent(req)
        fields = {k: v for k, v in req.items()
                  if k not in ('cmd', 'agent', 'pid', 'launch_token', 'do', 'timeout_ms', 'timed')}
        before = self.hub.hellos
        answer = await a.call(str(req.get('do')), req.get('timeout_ms', 15000), **fields)
        if 'pid' in answer:
            self.hub.note_launch(answer['pid'], before)
        return answer


# The notifications a test may ask a game server to push, from their fields.
RECORD_BUILDERS = {
    R.LOBBY_NOTE: lambda q: R.one_int(q.get('value', 0)),
    R.SILVER_SHORT: lambda q: R.one_int(q.get('chair', 0)),
    R.SCORE_SHORT: lambda q: R.one_int(q.get('chair', 0)),
    R.SCORE_OVER: lambda q: R.one_int(q.get('chair', 0)),
    R.PLAYER_QUIT: lambda q: R.player_quit(q.get('chair', 0), q.get('forced', 0),
                                           q.get('silver', 0), q.get('score', 0)),
    R.LOOKON_LEFT: lambda q: R.lookon_left(q.get('user', 0)),
    R.EXCHANGE_ACTIVITY: lambda q: R.exchange_activity(q.get('activity', 0)),
    R.TICKETS_WON: lambda q: R.tickets_won(q.get('user', 0), q.get('tickets', 0)),
    R.ASK_LOOK: lambda q: R.one_int(q.get('user', 0)),
    R.PARTNER_CARDS: lambda q: R.partner_cards(q.get('chair', 0), q.get('ids', [])),
    R.GAME_DRAWN: lambda q: R.partner_cards(q.get('chair', 0), q.get('ids', [])),
    R.LOOK_ANSWER: lambda q: R.look_answer(q.get('player', 0), q.get('chair', 0),
                                           q.get('watcher', 0), q.get('allowed', 0),
                                           q.get('ids', [])),
}


def build_record(msg_id, req):
    if 'body' in req:
        return _hex(req['body'], 'body')
    if 'ints' in req:
        values = req['ints']
        if not isinstance(values, list) or not all(isinstance(v, int) for v in values):
            raise ScriptError('ints is a list of integers')
        return R.Ints(len(values)).set(0, *values).bytes() if values else b''
    builder = RECORD_BUILDERS.get(msg_id)
    if builder is None:
        raise ScriptError('no fields known for %d: give "body" (hex) or "ints"' % msg_id)
    return builder(req)
