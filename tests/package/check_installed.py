#!/usr/bin/env python3
"""Checks the files cmake --install puts in place, where they are installed.

    check_installed.py stage <build folder> <root>     install the build into <root>/usr afresh
    check_installed.py desktop-entry <root>            desktop-file-validate, silent
    check_installed.py appstream <root> <version>      appstreamcli, and the newest release is <version>
    check_installed.py man-page <root>                 man renders it without warnings; it has every switch and format
    check_installed.py manual <root> <readme>          every link, anchor and picture of the manual resolves;
                                                       the manual shows the README's pictures
A check whose tool is not installed is skipped (status 77).
"""
import html.parser
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

SKIP = 77
APP_ID = "org.letterkiln.Letterkiln"


def fail(message):
    print(message)
    sys.exit(1)


def need(tool):
    if shutil.which(tool) is None:
        print(f"{tool} is not installed; skipped")
        sys.exit(SKIP)


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def stage(build, root):
    shutil.rmtree(root, ignore_errors=True)
    result = run(["cmake", "--install", build, "--prefix", os.path.join(root, "usr")])
    if result.returncode != 0:
        fail(result.stdout + result.stderr)


def desktop_entry(root):
    need("desktop-file-validate")
    entry = os.path.join(root, "usr/share/applications", APP_ID + ".desktop")
    result = run(["desktop-file-validate", entry])
    # Hints and warnings count too: a desktop shows the entry however it can, silently.
    if result.returncode != 0 or result.stdout.strip() or result.stderr.strip():
        fail(result.stdout + result.stderr)


def appstream(root, version):
    need("appstreamcli")
    metainfo = os.path.join(root, "usr/share/metainfo", APP_ID + ".metainfo.xml")
    # The tree check also finds the desktop entry the metainfo launches and its icon.
    for command in (["appstreamcli", "validate", "--no-net", "--pedantic", metainfo],
                    ["appstreamcli", "validate-tree", "--no-net", "--pedantic", root]):
        result = run(command)
        if result.returncode != 0 or re.search(r"^[EWI]: ", result.stdout, re.MULTILINE):
            fail(" ".join(command) + "\n" + result.stdout + result.stderr)
    releases = ElementTree.parse(metainfo).getroot().findall("releases/release")
    if not releases or releases[0].get("version") != version:
        newest = releases[0].get("version") if releases else "none"
        fail(f"the metainfo's newest release is {newest}, the program's version {version}")


def man_page(root):
    need("man")
    page = os.path.join(root, "usr/share/man/man1/letterkiln.1.gz")
    result = run(["man", "--warnings", "-l", page], env=dict(os.environ, MANWIDTH="80"))
    if result.returncode != 0 or result.stderr.strip():
        fail("man --warnings:\n" + result.stderr)
    found = run(["man", "-w", "letterkiln"], env=dict(os.environ, MANPATH=os.path.join(root, "usr/share/man")))
    if found.stdout.strip() != page:
        fail(f"man -w letterkiln finds '{found.stdout.strip()}' instead of {page}")
    rendered = result.stdout
    # Every switch and format token the program's usage text names is described in the page.
    usage = run([os.path.join(root, "usr/bin/letterkiln"), "-h"]).stdout
    options = usage.split("Options:", 1)[1]
    switches = set(re.findall(r"^\s+(-[a-z]+)", options, re.MULTILINE))
    formats = set(re.findall(r"[A-Za-z]+-[a-z]+", options.split("\n\n", 1)[0].split("-fo", 1)[1]))
    if len(switches) < 2 or not formats:
        fail("could not read the switches and formats of letterkiln -h:\n" + usage)
    missing = [s for s in sorted(switches) if not re.search(r"^\s+" + re.escape(s) + r"\b", rendered, re.MULTILINE)]
    missing += [f for f in sorted(formats) if f not in rendered]
    if missing:
        fail("the man page lacks " + ", ".join(missing))


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets, self.ids = [], set()

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if "id" in attributes:
            self.ids.add(attributes["id"])
        for name in ("href", "src"):
            if attributes.get(name):
                self.targets.append(attributes[name])


def manual(root, readme):
    docs = os.path.join(root, "usr/share/letterkiln/docs")
    pages = {}
    for folder, _, files in os.walk(docs):
        for name in files:
            if name.endswith(".html"):
                links = Links()
                with open(os.path.join(folder, name), encoding="utf-8") as page:
                    links.feed(page.read())
                pages[os.path.normpath(os.path.join(folder, name))] = links
    if not pages:
        fail(f"no pages in {docs}")
    problems, shown = [], set()
    for path, links in sorted(pages.items()):
        for target in links.targets:
            if re.match(r"^[a-z]+:", target):
                continue
            file, _, anchor = target.partition("#")
            resolved = os.path.normpath(os.path.join(os.path.dirname(path), file)) if file else path
            where = f"{os.path.relpath(path, docs)}: {target}"
            if not os.path.isfile(resolved):
                problems.append(where + " leads nowhere")
            elif anchor and (resolved not in pages or anchor not in pages[resolved].ids):
                problems.append(where + " names no heading there")
            elif os.path.relpath(path, docs).startswith("manual/"):
                shown.add(os.path.basename(resolved))
    with open(readme, encoding="utf-8") as text:
        pictures = set(os.path.basename(p) for p in re.findall(r"!\[[^\]]*\]\(([^)]+)\)", text.read()))
    problems += [f"the manual does not show the README's picture {p}" for p in sorted(pictures - shown)]
    if problems:
        fail("\n".join(problems))


if __name__ == "__main__":
    check, arguments = sys.argv[1], sys.argv[2:]
    {"stage": stage, "desktop-entry": desktop_entry, "appstream": appstream,
     "man-page": man_page, "manual": manual}[check](*arguments)
