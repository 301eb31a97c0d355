-- Posts login, saveData and leaderboard in turn; the form bodies are the files login.body,
-- savedata.body and leaderboard.body in the folder named by BODIES.
local names = {"login.php", "saveData.php", "leaderboard.php"}
local files = {"login.body", "savedata.body", "leaderboard.body"}
local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  requests = {}
  local headers = {["Content-Type"] = "application/x-www-form-urlencoded"}
  for i, file in ipairs(files) do
    local f = assert(io.open(os.getenv("BODIES") .. "/" .. file, "rb"))
    requests[i] = wrk.format("POST", "/" .. names[i], headers, f:read("*a"))
    f:close()
  end
  turn = 0
  answered = 0
  failed = 0
end

function request()
  turn = turn % #requests + 1
  return requests[turn]
end

function response(status, headers, body)
  if status == 200 then answered = answered + 1 else failed = failed + 1 end
end

function done(summary, latency, requests)
  local ok, bad = 0, 0
  for _, thread in ipairs(threads) do
    ok = ok + thread:get("answered")
    bad = bad + thread:get("failed")
  end
  io.write(string.format("RESULT requests=%d ok=%d non200=%d rps=%.0f p99_ms=%.2f " ..
                         "timeouts=%d connect_errors=%d read_errors=%d write_errors=%d\n",
    summary.requests, ok, bad, summary.requests / (summary.duration / 1e6),
    latency:percentile(99) / 1000, summary.errors.timeout, summary.errors.connect,
    summary.errors.read, summary.errors.write))
end
