-- Posts the form body in the file named by the BODY environment variable. With BODY_COUNT=N,
-- BODY is a prefix and thread k posts BODY..(k % N)..".body", so each connection (run with one
-- per thread) can act as a player of its own.
-- With PACE_MS=M each connection waits M ms between an answer and its next request: many
-- players each asking now and then, instead of every connection asking as fast as it can
-- (where latency is only the connection count over the throughput).
-- Per-thread response counts are kept so the runner can spot a starved connection
-- (run with one connection per thread for that).
local count = tonumber(os.getenv("BODY_COUNT") or "")
local pace = tonumber(os.getenv("PACE_MS") or "")
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"

local function readBody(name)
  local file = assert(io.open(name, "rb"))
  local text = file:read("*a")
  file:close()
  return text
end

if not count then wrk.body = readBody(os.getenv("BODY")) end

local threads = {}

function setup(thread)
  thread:set("index", #threads)
  table.insert(threads, thread)
end

function init(args)
  answered = 0
  failed = 0
  if count then
    local body = readBody(os.getenv("BODY") .. (index % count) .. ".body")
    prepared = wrk.format(nil, nil, nil, body)
  end
end

if count then
  function request()
    return prepared
  end
end

if pace then
  function delay()
    return pace
  end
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
