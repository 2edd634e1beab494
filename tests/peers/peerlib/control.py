"""The control channel: one JSON object per line in, one per line out.

A control connection starts bound to the shared server "main" and the shared
scripted proxy "proxy". new_server and new_proxy make private instances that
belong to the connection: later commands go to the newest of them (or to the
one named by "server" / "proxy"), and they end when the connection closes, so
tests running side by side never see each other's traffic. README.md lists
the commands.
"""

from .server import Script, ScriptError, _hex
from .proxy import ProxyScript


class ControlSession:
    def __init__(self, hub):
        self.hub = hub
        self.server_name = 'main'
        self.proxy_name = 'proxy'
        self.owned = []

    def close(self):
        for inst in self.owned:
            self.hub.release(inst)
        self.owned = []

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
