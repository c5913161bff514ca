"""The event scripts' rows of the broken-variant table (see
broken_variants.py): each variant is a program folder of its own."""

from broken_variants import Row

import gentest  # noqa: F401  (the generator's folder on the path)
import event_scripts

READER = "event manager (CEventManager::StartEvent) of event %d" % event_scripts.FIRST_EVENT
REFUSED = "StartEvent returns FALSE: the script is refused, the manager stays idle and -1 goes to the server"

ROWS = [Row("broken/port/scripts/%s" % name, differs, READER, REFUSED)
        for name, (differs, _) in sorted(event_scripts.broken_folders().items())]
