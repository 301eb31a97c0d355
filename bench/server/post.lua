-- Posts the form body in the file named by the BODY environment variable.
-- Per-thread response counts are kept so the runner can spot a starved connection
-- (run with one connection per thread for that).
local file = assert(io.open(os.getenv("BODY"), "rb"))
wrk.method = "POST"
wrk.body = file:read("*a")
file:close()
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"

local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  answered = 0
  failed = 0
end

function response(status, headers, body)
  if status == 200 then
    answered = answered + 1
  else
    failed = failed + 1
  end
end

function done(summary, latency, requests)
  local fewest, most, bad = nil, 0, 0
  for _, thread in ipairs(threads) do
    local n = thread:get("answered")
    bad = bad + thread:get("failed")
    if fewest == nil or n < fewest then fewest = n end
    if n > most then most = n end
  end
  io.write(string.format("RESULT rps=%.0f p50_ms=%.2f p99_ms=%.2f max_ms=%.2f " ..
                         "fewest_per_thread=%d most_per_thread=%d non200=%d " ..
                         "timeouts=%d connect_errors=%d read_errors=%d\n",
    summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000, latency.max / 1000,
    fewest or 0, most, bad, summary.errors.timeout, summary.errors.connect,
    summary.errors.read))
end
