"""vistrels-web in a real browser (Debian's headless Chromium) while scripted
calls play on ptys: the watch page's cells read at four moments equal the
caller's screen (pyte), the list page shows two live calls with the names
hidden unless shown, and the top-ten and hall-of-fame pages from their files."""
import json
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import browser  # noqa: E402
from diagnosis import DoorTest  # noqa: E402
from game_files import (QUICK_CLUES, GameDirectory, door_sys_lines, write_config,  # noqa: E402
                        write_lines)
from session import CallerSession  # noqa: E402
from waits import WAIT  # noqa: E402
from web_view import WEB, WebView  # noqa: E402

ROWS = "Array.from(document.querySelectorAll('#screen .row')).map(r => r.textContent)"
LISTED = ("Array.from(document.querySelectorAll('#calls tr')).slice(1)"
          ".map(r => Array.from(r.cells).map(c => c.textContent))")


@unittest.skipUnless(browser.available(), "needs /usr/bin/chromium")
class WebViewInABrowser(DoorTest):
    def setUp(self):
        self.game = GameDirectory()
        self.addCleanup(self.game.cleanup)
        self.call = CallerSession(self.game)
        self.addCleanup(self.call.close)
        self.call.wait_for("Your Choice? >", row=20)
        self.browser = browser.Browser(width=820, height=700)
        self.addCleanup(self.browser.close)

    def start_web(self, *args):
        web = WebView(self.game, *args)
        self.addCleanup(web.close)
        return web

    def second_call(self, name):
        write_config(self.game.file("node2.cfg"), "node2/door.sys")
        write_lines(self.game.file("node2/door.sys"), door_sys_lines(name=name, node=2), "\n")
        call = CallerSession(self.game, args=("node2.cfg", "/FD"), stderr_name="stderr2.txt")
        self.addCleanup(call.close)
        call.wait_for("Your Choice? >", row=20)
        return call

    def assert_page_shows_the_callers_screen(self, moment):
        self.call.settle()
        caller = [self.call.row(r) for r in range(1, 26)]
        # Written as JSON.stringify writes it: no blanks between items, every glyph as it is.
        written = json.dumps(caller, ensure_ascii=False, separators=(",", ":"))
        expression = "JSON.stringify(%s) === %s" % (ROWS, json.dumps(written))
        try:
            self.browser.wait_for(expression, "the caller's screen " + moment)
        except AssertionError:
            self.assertEqual(self.browser.evaluate(ROWS), caller, moment)

    def test_the_watch_page_shows_what_the_caller_sees(self):
        web = self.start_web("--show-names=yes")
        self.browser.open(web.url("watch?node=1"))
        self.browser.wait_for("document.getElementById('state').textContent === 'Watching'",
                              "the WebSocket open")
        self.assert_page_shows_the_callers_screen("at the main menu")
        self.assertIn("JOHN SMITH", self.browser.evaluate("document.getElementById('call').textContent"))

        self.call.send("H\r")
        self.call.wait_for("Press", row=23)
        self.assert_page_shows_the_callers_screen("on the help page")

        self.call.send("\r\r\r")  # the help's three pages
        self.call.wait_for("Your Choice? >", row=20)
        self.call.settle()
        self.call.send("P\r")
        self.call.wait_for("[C]lue [G]uess", row=20)
        self.assert_page_shows_the_callers_screen("in a puzzle")
        self.call.send("C\r")
        self.call.wait_for(QUICK_CLUES[0].upper())
        self.assert_page_shows_the_callers_screen("with a clue")
        colours = self.browser.evaluate(
            "Array.from(new Set(Array.from(document.querySelectorAll('#screen span'))"
            ".map(s => s.className.replace(' cur', ''))))")
        self.assertGreater(len(colours), 2, "the caller's colours are drawn")
        screenshot = os.environ.get("VISTRELS_WEB_SCREENSHOT")
        if screenshot:
            self.browser.screenshot(screenshot)

        self.call.hang_up()
        self.browser.wait_for("document.getElementById('state').textContent === "
                              "'The call has ended'", "the end of the call", timeout=30)

    def test_the_list_page_shows_two_live_calls(self):
        self.second_call("ADA KING")
        hidden = self.start_web()
        self.browser.open(hidden.url())
        rows = self.browser.evaluate(LISTED)
        self.assertEqual([row[0] for row in rows], ["1", "2"], rows)
        self.assertEqual([row[1] for row in rows], ["(hidden)", "(hidden)"])
        self.assertTrue(all(row[2] == "At the main menu" for row in rows), rows)
        page = self.browser.evaluate("document.documentElement.outerHTML")
        self.assertNotIn("JOHN SMITH", page)
        self.assertNotIn("ADA KING", page)

        self.browser.open(hidden.url("watch?node=2"))
        self.browser.wait_for("document.getElementById('call').textContent.startsWith('Node 2')",
                              "node 2's summary")
        self.assertNotIn("ADA KING", self.browser.evaluate("document.body.textContent"))

        shown = self.start_web("--show-names=yes")
        self.browser.open(shown.url())
        self.assertEqual([row[1] for row in self.browser.evaluate(LISTED)],
                         ["JOHN SMITH", "ADA KING"])
        self.browser.evaluate("document.querySelector('#calls a[href=\"watch?node=2\"]').click()")
        self.browser.wait_for("document.getElementById('call').textContent"
                              ".startsWith('Node 2: ADA KING')", "the watch page of node 2")


class WebViewPages(DoorTest):
    def setUp(self):
        self.game = GameDirectory()
        self.addCleanup(self.game.cleanup)

    def test_an_address_in_use_or_not_loopback_is_refused(self):
        web = WebView(self.game)
        self.addCleanup(web.close)
        for listen, status, said in [
                ("127.0.0.1:%d" % web.port, 1, "cannot listen on 127.0.0.1"),
                ("unix:/nonexistent/web.sock", 1, "cannot listen on /nonexistent/web.sock"),
                ("0.0.0.0:8023", 2, "--listen takes a loopback HOST:PORT or unix:/PATH")]:
            done = subprocess.run([WEB, "--listen=" + listen], capture_output=True, text=True,
                                  timeout=WAIT)
            self.assertEqual(done.returncode, status, listen)
            self.assertIn(said, done.stderr)
        self.assertEqual(web.get("")[0], 200, "the first one serves on")

    def test_top_ten_and_hall_of_fame_from_their_files(self):
        web = WebView(self.game)
        self.addCleanup(web.close)
        self.assertIn("There is no top ten yet.", web.get("top-ten")[1])
        self.assertIn("No season has ended yet.", web.get("hall-of-fame")[1])

        places = ["  1234 ,JOHN SMITH", "  99 ,<René>"] + ["0,NO NAME"] * 8
        with open(self.game.file("wexlan.bul"), "wb") as f:  # any letter case, as the door
            f.write(("WEXLAN.BLT\r\n" + "\r\n".join(places) + "\r\n").encode("cp437"))
        status, page = web.get("top-ten")
        self.assertEqual(status, 200)
        self.assertIn("<td>1</td><td>JOHN SMITH</td><td>1234</td>", page)
        self.assertIn("<td>2</td><td>&lt;René&gt;</td><td>99</td>", page)

        seasons = {"version": 1, "seasons": [
            {"season": 1, "began": "2026-01-01", "ended": "2026-03-31",
             "top_ten": [{"place": 1, "name": "ADA KING", "points": 700}]},
            {"season": 2, "began": "2026-04-01", "ended": "2026-06-30",
             "top_ten": [{"place": 1, "name": "JOHN SMITH", "points": 900}]}]}
        with open(self.game.file("halloffame.json"), "w") as f:
            json.dump(seasons, f)
        page = web.get("hall-of-fame")[1]
        self.assertLess(page.index("Season 2"), page.index("Season 1"), "newest first")
        self.assertIn("<td>ADA KING</td><td>700</td>", page)
        with open(self.game.file("halloffame.json"), "w") as f:
            f.write("{not json")
        self.assertIn("The hall of fame cannot be read", web.get("hall-of-fame")[1])


if __name__ == "__main__":
    unittest.main()
