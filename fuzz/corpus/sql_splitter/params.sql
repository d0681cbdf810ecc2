SELECT a[1:2], x::text, :ID, :id, ':s', "c:q", $f$ :b $f$, e'\':c' WHERE v = :v -- :d
