"""Windows ini files as the profile functions read them (section and key names
in any case, blanks around a value ignored, the first occurrence taken), and
written as they expect them (CRLF lines, GBK text)."""

import os


def linux_path(path):
    """A Z:\\ path of Wine's stands for the Linux path behind it."""
    if len(path) > 2 and path[1] == ':' and path[0] in 'zZ':
        return path[2:].replace('\\', '/')
    return path


def read_value(path, section, name):
    """The value of a key, or None when the file, the section or the key is missing."""
    try:
        with open(linux_path(path), 'rb') as f:
            text = f.read().decode('latin-1')
    except OSError:
        return None
    current = None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith('[') and ']' in line:
            current = line[1:line.index(']')].strip().lower()
        elif current == section.lower() and '=' in line:
            k, v = line.split('=', 1)
            if k.strip().lower() == name.lower():
                return v.strip()
    return None


def read_key(path, section, name):
    """A 16-byte key written as 32 hex digits; ValueError names the setting
    (never the value) when it is missing or malformed."""
    text = read_value(path, section, name)
    where = '%s [%s] %s' % (os.path.basename(linux_path(path)), section, name)
    if text is None:
        raise ValueError('%s is missing' % where)
    try:
        key = bytes.fromhex(text)
    except ValueError:
        key = b''
    if len(key) != 16:
        raise ValueError('%s is not 32 hex digits' % where)
    return key


def set_values(path, section, values):
    """Sets keys of one section, keeping every other line of the file."""
    path = linux_path(path)
    try:
        with open(path, 'rb') as f:
            lines = f.read().decode('gbk', 'replace').splitlines()
    except FileNotFoundError:
        lines = []
    pending = dict(values)
    out, current, seen = [], None, False

    def flush():
        for k, v in pending.items():
            out.append('%s=%s' % (k, v))
        pending.clear()

    for line in lines:
        s = line.strip()
        if s.startswith('[') and ']' in s:
            if current == section.lower():
                flush()
            current = s[1:s.index(']')].strip().lower()
            seen = seen or current == section.lower()
        elif current == section.lower() and '=' in s:
            k = s.split('=', 1)[0].strip()
            match = [n for n in pending if n.lower() == k.lower()]
            if match:
                out.append('%s=%s' % (match[0], pending.pop(match[0])))
                continue
            if any(n.lower() == k.lower() for n in values):
                continue                 # a second occurrence of a key already set
        out.append(line)
    if current == section.lower():
        flush()
    if pending:
        if not seen:
            out.append('[%s]' % section)
        flush()
    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    with open(path, 'wb') as f:
        f.write(('\r\n'.join(out) + '\r\n').encode('gbk'))
