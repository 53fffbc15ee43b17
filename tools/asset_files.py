"""How the asset tools write their JSON files, so every written file looks the same."""
import json
import os


def write_json(root, rel, data):
    """Writes data to root/rel (folders made as needed), one space an indent level, a newline at the end."""
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
