"""Runs the trackdump tool and checks that it prints well-formed chunks."""
import json
import subprocess
import sys

tool = sys.argv[1]


def run(*args):
    return subprocess.run([tool, *map(str, args)], capture_output=True, text=True, timeout=60)


result = run(1234, 3, "--count", 2, "--level", 3, "--difficulty", 40)
assert result.returncode == 0, result.stderr
dump = json.loads(result.stdout)
assert dump["seed"] == 1234
chunks = dump["chunks"]
assert [c["id"] for c in chunks] == [3, 4], chunks
assert chunks[0]["entitySeed"] == 3 * 7 + 1234 * 3
for chunk in chunks:
    assert chunk["tracks"], chunk
    for track in chunk["tracks"]:
        assert len(track["controlPoints"]) >= 2
        assert all(len(p) == 6 for p in track["controlPoints"])
        for lane in track["lanes"]:
            assert lane["predecessor"] is not None, (chunk["id"], track["index"], lane)
# Every lane of the first chunk goes on, into this chunk or the next.
for track in chunks[0]["tracks"]:
    for lane in track["lanes"]:
        assert isinstance(lane["successor"], dict), lane

# The same seed and id print the same chunk.
again = json.loads(run(1234, 3, "--count", 2, "--level", 3, "--difficulty", 40).stdout)
assert again == dump

# Bad arguments: a usage line on standard error, exit status 2, nothing on standard output.
for bad in ([], [1], ["x", 1], [1, 0], [1, 2, "--count"], [1, 2, "--level", "-3"], [1, 2, "--nope"]):
    result = run(*bad)
    assert result.returncode == 2, (bad, result.returncode)
    assert result.stdout == "", (bad, result.stdout)
    assert "trackdump" in result.stderr, (bad, result.stderr)
# By default chunk ID is shown as the first run makes it: chunk 3 is the run's
# first level chunk (level 1, starting with the wormhole), joined to chunk 2.
result = run(1234, 3)
assert result.returncode == 0, result.stderr
run3 = json.loads(result.stdout)["chunks"][0]
assert run3["id"] == 3 and run3["entitySeed"] == 3 * 7 + 1234 * 3, run3
assert run3["tracks"][0]["type"] == -1, run3["tracks"][0]
# (the connector over the border keeps the level of the track it leaves)
assert all(t["level"] == 1 for t in run3["tracks"] if not t["connector"]), [t["level"] for t in run3["tracks"]]
assert run(1234, 3, "--run").stdout == result.stdout
# Chunk 2 of the run goes on into it.
two = json.loads(run(1234, 2, "--count", 2).stdout)["chunks"]
assert [c["id"] for c in two] == [2, 3] and two[1] == run3
assert all(track["level"] == 0 for track in two[0]["tracks"])

# --help explains on standard output.
result = run("--help")
assert result.returncode == 0, result
assert result.stdout.startswith("usage: trackdump"), result.stdout
assert "first run" in result.stdout

# Chunk 0 is the start chunk, which is not generated; runs are built from chunk 1.
for bad, says in (([1, 0], "start chunk"), ([1, 200000], "at most"), ([1, 2, "--run", "--level", 2], "--run")):
    result = run(*bad)
    assert result.returncode == 2 and result.stdout == "", (bad, result)
    assert says in result.stderr, (bad, result.stderr)
print("trackdump ok")
