"""python3 tools/balance: see balance.py."""
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources

SYSTEM_PYTHON = "/usr/bin/python3"  # where Debian's python3-matplotlib and python3-numpy live

try:
    import matplotlib  # noqa: F401
    import numpy  # noqa: F401
except ImportError:
    # Another python3 came first on PATH (a virtualenv, pyenv): use the system one.
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.access(SYSTEM_PYTHON, os.X_OK):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    sys.exit("balance: needs python3-matplotlib and python3-numpy (scripts/setup installs them)")

from balance import main  # noqa: E402

sys.exit(main())
