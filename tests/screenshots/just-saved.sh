# Sourced by the screenshot scripts that start the game on a save the headless player left.
#   just_saved DATA_DIR
# Stamps the save's last session now, so a start a little later (a slow machine, a busy test
# run) is no return after an absence with the offline reward's popup over the picture.
just_saved() {
  python3 - "$1/preferences.sqlite" "$(date -u +%Y-%m-%dT%H:%M:%SZ)" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE preferences SET value = ? WHERE key = 'lastSessionDate'", (sys.argv[2],))
db.commit()
PY
}
