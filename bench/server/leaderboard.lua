-- Posts the bodies of the file named by BODIES (one form body a line) in turn to the file
-- named by TARGET (default leaderboard.php): every request asks the own rank of another
-- player, in each of the three windows.
local bodies = {}
for line in io.lines(os.getenv("BODIES")) do
  if #line > 0 then table.insert(bodies, line) end
end
local target = "/" .. (os.getenv("TARGET") or "leaderboard.php")
local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  turn = 0
  answered = 0
  failed = 0
end

function request()
  turn = turn % #bodies + 1
  return wrk.format("POST", target,
                    {["Content-Type"] = "application/x-www-form-urlencoded"}, bodies[turn])
end

function response(status, headers, body)
  if status == 200 then answered = answered + 1 else failed = failed + 1 end
end

function done(summary, latency, requests)
  local bad = 0
  for _, thread in ipairs(threads) do bad = bad + thread:get("failed") end
  io.write(string.format("RESULT rps=%.0f p50_ms=%.2f p99_ms=%.2f max_ms=%.2f non200=%d " ..
                         "timeouts=%d connect_errors=%d read_errors=%d\n",
    summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000, latency.max / 1000,
    bad, summary.errors.timeout, summary.errors.connect, summary.errors.read))
end
