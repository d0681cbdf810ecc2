-- PIS / COFINS and simplified-regime fields of the product.
ALTER TABLE produto ADD COLUMN cstpis varchar(2);
ALTER TABLE produto ADD COLUMN cstcofins varchar(2);
ALTER TABLE produto ADD COLUMN csosn varchar(3);
ALTER TABLE produto ADD COLUMN modalidadest integer;
ALTER TABLE produto ADD COLUMN aliquotadiferenciadapis double precision DEFAULT 0;
ALTER TABLE produto ADD COLUMN aliquotadiferenciadacofins double precision DEFAULT 0;
ALTER TABLE produto ADD COLUMN aliquotaporunidadepis double precision DEFAULT 0;
-- Misspelt long ago, kept: the registers read it under this name.
ALTER TABLE produto ADD COLUMN aliquotaporunidadecofisn double precision DEFAULT 0;
ALTER TABLE produto ADD COLUMN unidademedidatrib varchar(6);
ALTER TABLE produto ADD COLUMN precorevista double precision DEFAULT 0;
